foreach(suite AboutDlgTest DialogBuilderTest FrameTitleTest MainFrameTest RelabelTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
