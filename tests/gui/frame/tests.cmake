foreach(suite AboutDlgTest FrameTitleTest HelpWindowTest MainFrameTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
