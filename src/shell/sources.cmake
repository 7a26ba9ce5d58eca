target_sources(tevcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ItemList.cpp
)
target_sources(tevcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DialogTemplate.cpp
)
if(TEV_BUILD_GUI)
    target_sources(tevgui PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/AboutDlg.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DialogBuilder.cpp
        ${CMAKE_CURRENT_LIST_DIR}/MainFrame.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Relabel.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ToolIcons.cpp
        ${CMAKE_SOURCE_DIR}/res/tev.qrc
    )
endif()
