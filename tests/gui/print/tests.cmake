foreach(suite PrintCommandsTest PrintPreviewDlgTest ReportPrinterTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
