# make package (in the build folder): a .deb of the installed layout. Its
# dependencies come from the shared libraries of the programs (dpkg-shlibdeps),
# plus the Chinese texts of Qt's own dialogs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tev)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Tessaline)
set(CPACK_PACKAGE_CONTACT "Tessaline <support@tessaline.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programming software for the KV240 two-way radio")
set(CPACK_PACKAGE_DESCRIPTION
    "TEV reads the memory of a KV240 VHF/UHF two-way radio over its serial
programming cable, lets the user edit the channels, VFOs, option functions,
ANI codes and FM presets on one form, keeps them in data files, writes them
back into the radio and prints a channel report. The package holds the
desktop program tev, the command-line tool tevcli, their manual pages, the
desktop entry and file type, and a udev rule for the common USB programming
cables.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tessaline.org/tev/")
# Folders the package shares with others are not its own.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
