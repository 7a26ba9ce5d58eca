foreach(suite ConfigCommandsTest NoEditNoChangeGuiTest QtTranslationsTest ScreenshotDialogsTest TEVAppTest TEVDocTest UndoTest
              TevProgramTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
