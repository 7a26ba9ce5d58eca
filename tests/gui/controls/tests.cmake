foreach(suite BandLimitEditTest DropDownListTest FilteredEditTest FrequencyEditTest NumericRangeEditTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
