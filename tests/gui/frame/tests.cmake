foreach(suite AboutDlgTest DialogBuilderTest FrameTitleTest HelpWindowTest MainFrameTest
              RelabelTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
