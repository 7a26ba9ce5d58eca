tev_core_test(SettingsTest ${CMAKE_CURRENT_LIST_DIR}/SettingsTest.cpp)
tev_core_test(DisplayListsTest ${CMAKE_CURRENT_LIST_DIR}/DisplayListsTest.cpp)
