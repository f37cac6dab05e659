# The zip a Windows user unpacks and runs without installing (CPack's ZIP
# generator, from the install rules the installer takes as well):
#   cmake --build build-windows --target package
#   quorvex-<version>-windows-x64/bin/quorvex.exe, quorvex-cli.exe
#   quorvex-<version>-windows-x64/share/quorvex/  language.ini, the logo, res/, help/
# The program finds its data from its own folder (bin/ -> share/quorvex/),
# so it runs from wherever the zip was unpacked, in any working directory.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME quorvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tarnwell Electronics")
set(CPACK_PACKAGE_FILE_NAME "quorvex-${PROJECT_VERSION}-windows-x64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The zip is unsigned: <zip>.sha256 beside it is what a download is compared with.
set(CPACK_PACKAGE_CHECKSUM SHA256)
# Without the symbols the static programs are half as large.
set(CPACK_STRIP_FILES ON)
# The tests' GoogleTest is built, never installed.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
include(CPack)
