target_sources(tevcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ItemList.cpp
)
target_sources(tevcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DialogTemplate.cpp
)
