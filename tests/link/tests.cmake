tev_core_test(SerialPortTest ${CMAKE_CURRENT_LIST_DIR}/SerialPortTest.cpp)
tev_core_test(ComPortsTest ${CMAKE_CURRENT_LIST_DIR}/ComPortsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SimProcess.cpp)
tev_core_test(NumberFormatTest ${CMAKE_CURRENT_LIST_DIR}/NumberFormatTest.cpp)
tev_e2e_test(RadioLinkTest ${CMAKE_CURRENT_LIST_DIR}/RadioLinkTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SimProcess.cpp)
tev_e2e_test(TransferEngineTest ${CMAKE_CURRENT_LIST_DIR}/TransferEngineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SimProcess.cpp)
tev_e2e_test(CliTransferTest ${CMAKE_CURRENT_LIST_DIR}/CliTransferTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SimProcess.cpp)
tev_core_test(ReadBackupTest ${CMAKE_CURRENT_LIST_DIR}/ReadBackupTest.cpp)
tev_gui_test(TransferDialogTest ${CMAKE_CURRENT_LIST_DIR}/TransferDialogTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SimProcess.cpp)
tev_gui_test(ComPortDialogTest ${CMAKE_CURRENT_LIST_DIR}/ComPortDialogTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SimProcess.cpp)
foreach(suite TransferDialogTest ComPortDialogTest)
    if(TARGET ${suite})
        # The desktop program's test session, and the programs the tests run.
        target_include_directories(${suite} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../gui)
        add_dependencies(${suite} radiosim tevcli)
    endif()
endforeach()
