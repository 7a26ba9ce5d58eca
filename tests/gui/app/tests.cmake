foreach(suite TEVAppTest TEVDocTest TevProgramTest ScreenshotDialogsTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
