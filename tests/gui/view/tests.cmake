foreach(suite ChannelGridTest CustomFormViewTest MSFlexGridTest OptionPanelTest TEVViewTest
              TypeGroupTest VfoGroupTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
