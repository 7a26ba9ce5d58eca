foreach(suite ComPortDialogTest TransferDialogTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
