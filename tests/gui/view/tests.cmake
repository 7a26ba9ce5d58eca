foreach(suite ChannelGridTest DocumentViewTest GridEditingTest GridScrollTest GridSelectionTest CustomFormViewTest DeviceRoundTripTest OptionPanelTest TEVViewTest
              TypeGroupTest VfoGroupTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
tev_gui_test(RowCommandsTest RowCommandsTest.cpp)
# The bank selector and the grid's row labels
tev_gui_test(BankSelectorTest BankSelectorTest.cpp)
