# cmake --install lays TEV out as a Linux desktop program under any prefix:
#   bin/tev, bin/tevcli
#   share/tev/            language files, default Settings.ini, dialog templates, help
#   share/applications/   desktop entry        share/metainfo/   AppStream metainfo
#   share/icons/hicolor/  program icon         share/mime/packages/  data file type
#   share/man/man1/       manual pages         share/doc/tev/    copyright, changelog
#   lib/udev/rules.d/     serial cable access
# The programs find share/tev/ from their own place (datapaths::Resolve); the
# configured data folder is only the last resort.
set(TEV_APP_ID org.tessaline.tev)
set(TEV_LINUX_DIR ${TEV_RES_DIR}/linux)
set(TEV_DATA_DEST ${CMAKE_INSTALL_DATADIR}/tev)

target_compile_definitions(tevcore PRIVATE
    TEV_INSTALL_DATADIR="${CMAKE_INSTALL_FULL_DATADIR}/tev/")

if(TEV_BUILD_GUI)
    # tevcli-pdf draws tevcli's PDF reports with the desktop program's printer
    # code; tevcli runs it from its own folder.
    install(TARGETS tev tevcli-pdf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS tevcli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${TEV_LANGUAGE_FILES} ${TEV_RES_DIR}/Settings.ini DESTINATION ${TEV_DATA_DEST})
install(DIRECTORY ${TEV_RES_DIR}/templates DESTINATION ${TEV_DATA_DEST})
# The user manual, when the tree has one.
if(EXISTS ${CMAKE_SOURCE_DIR}/help)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/help/ DESTINATION ${TEV_DATA_DEST}/help)
endif()

install(FILES ${TEV_LINUX_DIR}/${TEV_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TEV_LINUX_DIR}/${TEV_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TEV_LINUX_DIR}/${TEV_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${TEV_LINUX_DIR}/icons/${TEV_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
    install(FILES ${TEV_LINUX_DIR}/icons/tev-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TEV_APP_ID}.png)
endforeach()
# udev reads /usr/lib/udev/rules.d (and /lib/udev/rules.d, the same folder on a
# merged /usr); under another prefix the rule is there for the administrator
# to copy.
install(FILES ${TEV_LINUX_DIR}/70-tev-serial-cables.rules DESTINATION lib/udev/rules.d)

# Manual pages and the changelog go in compressed, as Debian keeps them; the
# package's changelog is in Debian's format (CHANGELOG.md has the details).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(TEV_GZ_DIR ${CMAKE_BINARY_DIR}/gz)
configure_file(${TEV_LINUX_DIR}/changelog.Debian.in ${TEV_GZ_DIR}/changelog @ONLY)
set(TEV_GZ_FILES)
foreach(src ${TEV_RES_DIR}/man/tev.1 ${TEV_RES_DIR}/man/tevcli.1 ${TEV_GZ_DIR}/changelog)
    get_filename_component(name ${src} NAME)
    add_custom_command(OUTPUT ${TEV_GZ_DIR}/${name}.gz
        COMMAND ${GZIP_PROGRAM} -9nc ${src} > ${TEV_GZ_DIR}/${name}.gz
        DEPENDS ${src}
        COMMENT "Compressing ${name}")
    list(APPEND TEV_GZ_FILES ${TEV_GZ_DIR}/${name}.gz)
endforeach()
add_custom_target(tev_compressed_docs ALL DEPENDS ${TEV_GZ_FILES})
install(FILES ${TEV_GZ_DIR}/tev.1.gz ${TEV_GZ_DIR}/tevcli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TEV_GZ_DIR}/changelog.gz ${TEV_LINUX_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tev)
