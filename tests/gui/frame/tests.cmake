foreach(suite AboutDlgTest FrameTitleTest HelpWindowTest MainFrameTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
# View > Language
tev_gui_test(LanguageMenuTest LanguageMenuTest.cpp)
