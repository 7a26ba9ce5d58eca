foreach(suite DialogTemplateTest ItemListTest LanguageFilesTest NumberFormatTest SettingsTest)
    tev_core_test(${suite} ${suite}.cpp)
endforeach()
