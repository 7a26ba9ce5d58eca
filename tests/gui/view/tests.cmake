foreach(suite ChannelGridTest CustomFormViewTest DeviceRoundTripTest MSFlexGridTest OptionPanelTest RowCommandsTest TEVViewTest
              TypeGroupTest VfoGroupTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
