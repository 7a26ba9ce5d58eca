foreach(suite DialogTemplateTest ItemListTest LanguageFilesTest NumberFormatTest SettingsTest
              ShippedSettingsTest)
    tev_core_test(${suite} ${suite}.cpp)
endforeach()
