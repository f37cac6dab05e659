# Where an installation puts the tool's files, relative to its prefix, and
# the id the desktop knows it by.  The programs find their data from their
# own folder, so an installation works under any prefix.
include(GNUInstallDirs)

# Reverse-DNS of the maker's web address: names the .desktop entry, the
# AppStream component and the icons.  It must never change after a release.
set(QUORVEX_APP_ID "example.tarnwell.quorvex")

set(QUORVEX_DATA_DIR "${CMAKE_INSTALL_DATADIR}/quorvex")
# udev reads <prefix>/lib/udev/rules.d for /usr and /usr/local alike.
set(QUORVEX_UDEV_RULES_DIR "lib/udev/rules.d")

file(RELATIVE_PATH QUORVEX_DATA_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/quorvex")
file(RELATIVE_PATH QUORVEX_UDEV_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_PREFIX}/${QUORVEX_UDEV_RULES_DIR}")
