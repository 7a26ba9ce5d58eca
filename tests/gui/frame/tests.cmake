foreach(suite AboutDlgTest FrameTitleTest HelpWindowTest MainFrameTest)
    tev_gui_test(${suite} ${suite}.cpp)
endforeach()
# View > Language
tev_gui_test(LanguageMenuTest LanguageMenuTest.cpp)

# The offscreen platform's own screen (800x800) is narrower than the form,
# so the main frame's test runs on a desktop-sized screen where the restored
# window holds the whole form and its scroll-bar checks apply.
if(TEV_BUILD_GUI)
    set(screens ${CMAKE_CURRENT_BINARY_DIR}/gui/frame/offscreen-1920x1080.json)
    file(WRITE ${screens} [=[{
    "screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]
}
]=])
    set_tests_properties(MainFrameTest PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen:configfile=${screens};QT_QPA_FONTDIR=/usr/share/fonts")
endif()
