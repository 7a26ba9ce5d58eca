target_sources(tevcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ToneTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FieldCodec.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FieldTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoryMap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RadioData.cpp
)
