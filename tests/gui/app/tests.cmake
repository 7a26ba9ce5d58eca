foreach(suite NoEditNoChangeGuiTest QtTranslationsTest ScreenshotDialogsTest TEVAppTest TEVDocTest UndoTest
              TevProgramTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
