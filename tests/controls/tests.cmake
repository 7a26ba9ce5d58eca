tev_core_test(FrequencyRulesTest ${CMAKE_CURRENT_LIST_DIR}/FrequencyRulesTest.cpp)
tev_core_test(RangeRulesTest ${CMAKE_CURRENT_LIST_DIR}/RangeRulesTest.cpp)
tev_core_test(CharacterFilterTest ${CMAKE_CURRENT_LIST_DIR}/CharacterFilterTest.cpp)
