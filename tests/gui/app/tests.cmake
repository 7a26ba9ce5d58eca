foreach(suite NoEditNoChangeGuiTest QtTranslationsTest ScreenshotDialogsTest TEVAppTest TEVDocTest
              TevProgramTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
