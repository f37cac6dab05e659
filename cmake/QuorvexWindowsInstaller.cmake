# The installer a Windows user runs, quorvex-setup-<version>.exe, made with
# NSIS (makensis, Debian's nsis) from the same install rules as the zip:
#   cmake --build build-windows --target installer
# packaging/windows/quorvex.nsi says what it does on Windows.
find_program(QUORVEX_MAKENSIS makensis)
if(NOT QUORVEX_MAKENSIS)
    message(STATUS "makensis not found: no installer target (Debian's nsis has it)")
    return()
endif()
add_custom_target(installer
    COMMAND ${CMAKE_COMMAND}
            -DBUILD=${CMAKE_BINARY_DIR}
            -DSTAGE=${CMAKE_BINARY_DIR}/installer-stage
            -DOUTPUT=${CMAKE_BINARY_DIR}/quorvex-setup-${PROJECT_VERSION}.exe
            -DVERSION=${PROJECT_VERSION}
            "-DPUBLISHER=${CPACK_PACKAGE_VENDOR}"
            -DMAKENSIS=${QUORVEX_MAKENSIS}
            -DSCRIPT=${PROJECT_SOURCE_DIR}/packaging/windows/quorvex.nsi
            -DICON=${PROJECT_SOURCE_DIR}/winapp/quorvex.ico
            -P ${PROJECT_SOURCE_DIR}/cmake/make_windows_installer.cmake
    COMMENT "The installer quorvex-setup-${PROJECT_VERSION}.exe"
    VERBATIM)
# What it installs must be built first.
foreach(program quorvex_win32_exe quorvex-cli)
    if(TARGET ${program})
        add_dependencies(installer ${program})
    endif()
endforeach()
