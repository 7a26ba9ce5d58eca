# Places the run-time files of res/ next to the executables.
# Language files follow the sources on every configure; Settings.ini is copied
# only once, because the program writes its choices back into it at exit.
file(GLOB TEV_LANGUAGE_FILES CONFIGURE_DEPENDS ${TEV_RES_DIR}/*.lng)
foreach(lng ${TEV_LANGUAGE_FILES})
    get_filename_component(name ${lng} NAME)
    configure_file(${lng} ${TEV_BIN_DIR}/${name} COPYONLY)
endforeach()
if(NOT EXISTS ${TEV_BIN_DIR}/Settings.ini)
    file(COPY ${TEV_RES_DIR}/Settings.ini DESTINATION ${TEV_BIN_DIR})
endif()

# The user manual, as help/ beside the executables: the program finds it there
# in the build tree (installed, it lives in share/tev/help).
file(GLOB_RECURSE TEV_HELP_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/help
     ${CMAKE_SOURCE_DIR}/help/*.html ${CMAKE_SOURCE_DIR}/help/*.png ${CMAKE_SOURCE_DIR}/help/*.css)
foreach(file ${TEV_HELP_FILES})
    configure_file(${CMAKE_SOURCE_DIR}/help/${file} ${TEV_BIN_DIR}/help/${file} COPYONLY)
endforeach()

# The dialog templates too, so the build folder is laid out as share/tev/ is.
file(GLOB TEV_TEMPLATE_FILES CONFIGURE_DEPENDS ${TEV_RES_DIR}/templates/*.dlg)
foreach(tpl ${TEV_TEMPLATE_FILES})
    get_filename_component(name ${tpl} NAME)
    configure_file(${tpl} ${TEV_BIN_DIR}/templates/${name} COPYONLY)
endforeach()
