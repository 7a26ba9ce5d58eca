foreach(suite PrintCommandsTest ReportPrinterTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
