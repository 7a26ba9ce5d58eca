foreach(suite ComPortDialogTest ImportDialogTest TransferDialogTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
