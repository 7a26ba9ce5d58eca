foreach(suite CharacterFilterTest DisplayListsTest FieldCodecTest FrequencyRulesTest
              MemoryMapTest NoEditNoChangeTest RadioDataTest RangeRulesTest)
    tev_core_test(${suite} ${suite}.cpp)
endforeach()
