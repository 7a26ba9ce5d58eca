if(TEV_BUILD_GUI)
    target_sources(tevgui PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/ChannelGrid.cpp
        ${CMAKE_CURRENT_LIST_DIR}/CustomFormView.cpp
        ${CMAKE_CURRENT_LIST_DIR}/MSFlexGrid.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TEVView.cpp
        ${CMAKE_CURRENT_LIST_DIR}/OptionPanel.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TypeGroup.cpp
        ${CMAKE_CURRENT_LIST_DIR}/VfoGroup.cpp
    )
endif()
