tev_core_test(ProfileTest ${CMAKE_CURRENT_LIST_DIR}/ProfileTest.cpp)
tev_core_test(FilesTest ${CMAKE_CURRENT_LIST_DIR}/FilesTest.cpp)
