foreach(suite ReportPrinterTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
