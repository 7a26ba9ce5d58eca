if(TEV_BUILD_GUI)
    target_sources(tevgui PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/CustomFormView.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TEVView.cpp
    )
endif()
