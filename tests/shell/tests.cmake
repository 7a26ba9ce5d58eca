tev_core_test(ItemListTest ${CMAKE_CURRENT_LIST_DIR}/ItemListTest.cpp)
tev_core_test(DialogTemplateTest ${CMAKE_CURRENT_LIST_DIR}/DialogTemplateTest.cpp)
tev_core_test(LanguageFilesTest ${CMAKE_CURRENT_LIST_DIR}/LanguageFilesTest.cpp)
