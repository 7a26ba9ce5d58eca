# The installed program: cmake --install with DESTDIR into the build folder
# (the fixture), then the acceptance runs on an empty home, the validators of
# the desktop files, the data file type, the manual pages and the .deb.
if(NOT TEV_BUILD_GUI)
    return()
endif()
set(TEV_INSTALL_CHECK ${CMAKE_CURRENT_LIST_DIR}/check-install.sh)
foreach(step layout runs validate mime manpages package)
    add_test(NAME Install.${step}
        COMMAND sh ${TEV_INSTALL_CHECK} ${step} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
    set_tests_properties(Install.${step} PROPERTIES LABELS install)
    if(step STREQUAL "layout")
        set_tests_properties(Install.${step} PROPERTIES FIXTURES_SETUP TevInstalled)
    else()
        set_tests_properties(Install.${step} PROPERTIES FIXTURES_REQUIRED TevInstalled)
    endif()
endforeach()
# cpack installs the build once more and lintian reads the package.
set_tests_properties(Install.package PROPERTIES TIMEOUT 600 RESOURCE_LOCK TevPackage)
