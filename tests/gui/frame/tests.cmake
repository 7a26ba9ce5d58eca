foreach(suite AboutDlgTest DialogBuilderTest HelpWindowTest MainFrameTest RelabelTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
