foreach(suite BandLimitEditTest DialogBuilderTest DropDownListTest FilteredEditTest FrequencyEditTest
              NumericRangeEditTest RelabelTest TextTableTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
