foreach(suite BandLimitEditTest DropDownListTest FilteredEditTest FrequencyEditTest NumericRangeEditTest
              TextTableTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
