tev_core_test(SettingsTest ${CMAKE_CURRENT_LIST_DIR}/SettingsTest.cpp)
tev_core_test(DisplayListsTest ${CMAKE_CURRENT_LIST_DIR}/DisplayListsTest.cpp)
tev_core_test(DataFileTest ${CMAKE_CURRENT_LIST_DIR}/DataFileTest.cpp)
tev_core_test(RadioImageTest ${CMAKE_CURRENT_LIST_DIR}/RadioImageTest.cpp)
