foreach(suite BandLimitEditTest FilteredEditTest FrequencyEditTest NumericRangeEditTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
