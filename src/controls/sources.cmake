target_sources(tevcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FrequencyRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RangeRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CharacterFilter.cpp
)
if(TEV_BUILD_GUI)
    target_sources(tevgui PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/FilteredEdit.cpp
        ${CMAKE_CURRENT_LIST_DIR}/FrequencyEdit.cpp
        ${CMAKE_CURRENT_LIST_DIR}/BandLimitEdit.cpp
        ${CMAKE_CURRENT_LIST_DIR}/NumericRangeEdit.cpp
        ${CMAKE_CURRENT_LIST_DIR}/RangeSpinButton.cpp
    )
endif()
