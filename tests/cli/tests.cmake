tev_e2e_test(CliVerbsTest ${CMAKE_CURRENT_LIST_DIR}/CliVerbsTest.cpp)
