# The service login, the power adjustment and the tuning parameters, against
# radiosim where the radio takes part.
foreach(suite AdjustLoginDialogTest AdjustDialogTest AdjustSessionTest TuneParamDialogTest
              LinkJobTest ServiceReportsTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
