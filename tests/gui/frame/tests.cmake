foreach(suite AboutDlgTest DialogBuilderTest MainFrameTest RelabelTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
