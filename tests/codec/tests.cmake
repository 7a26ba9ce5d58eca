tev_core_test(FieldCodecTest ${CMAKE_CURRENT_LIST_DIR}/FieldCodecTest.cpp)
tev_core_test(MemoryMapTest ${CMAKE_CURRENT_LIST_DIR}/MemoryMapTest.cpp)
tev_core_test(RadioDataTest ${CMAKE_CURRENT_LIST_DIR}/RadioDataTest.cpp)
