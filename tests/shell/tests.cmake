tev_core_test(ItemListTest ${CMAKE_CURRENT_LIST_DIR}/ItemListTest.cpp)
