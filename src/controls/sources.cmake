target_sources(tevcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FrequencyRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RangeRules.cpp
)
