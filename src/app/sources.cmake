target_sources(tevcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayLists.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Messages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RadioImage.cpp
)
if(TEV_BUILD_GUI)
    target_sources(tevgui PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/TEVApp.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TEVDoc.cpp
    )
    add_executable(tev ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
endif()
