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
