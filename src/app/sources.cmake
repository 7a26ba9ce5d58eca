target_sources(tevcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayLists.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Messages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RadioImage.cpp
)
