target_sources(tevcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Profile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Files.cpp
)
