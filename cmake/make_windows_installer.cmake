# Makes quorvex-setup-VERSION.exe from a folder that holds what the installer
# installs (bin/, share/quorvex/), so that it installs the very files of the
# zip and its uninstaller removes exactly those.  Prints the installer's
# SHA-256 and writes it beside it (OUTPUT.sha256, as sha256sum prints it).
#   cmake -DSTAGE=DIR -DOUTPUT=FILE.exe -DVERSION=X.Y.Z -DPUBLISHER=NAME
#         -DMAKENSIS=PROGRAM -DSCRIPT=quorvex.nsi [-DICON=FILE.ico]
#         [-DBUILD=BUILD-FOLDER] -P make_windows_installer.cmake
# With BUILD the folder is made afresh from the build's install rules (the
# zip's component, the programs stripped as in the zip); without it STAGE
# is taken as it is.
cmake_minimum_required(VERSION 3.25)
foreach(required STAGE OUTPUT VERSION PUBLISHER MAKENSIS SCRIPT)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "make_windows_installer: ${required} is not given")
    endif()
endforeach()

if(DEFINED BUILD)
    file(REMOVE_RECURSE "${STAGE}")
    execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${STAGE}"
                            --component Unspecified --strip
                    OUTPUT_QUIET RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "make_windows_installer: installing into ${STAGE} failed")
    endif()
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT files)
if(NOT "bin/quorvex-cli.exe" IN_LIST files)
    message(FATAL_ERROR "make_windows_installer: ${STAGE} holds no bin/quorvex-cli.exe")
endif()

# makensis takes $ as its own; a quote would end the string.
function(nsis_text out text)
    if(text MATCHES "\"")
        message(FATAL_ERROR "make_windows_installer: a file name holds a quote: ${text}")
    endif()
    string(REPLACE "$" "$$" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(install_lines "")
set(uninstall_lines "")
set(folders "")
set(size 0)
set(current_folder "")
foreach(file ${files})
    get_filename_component(folder "${file}" DIRECTORY)
    string(REPLACE "/" "\\" win_file "${file}")
    string(REPLACE "/" "\\" win_folder "${folder}")
    nsis_text(win_file "${win_file}")
    nsis_text(win_folder "${win_folder}")
    nsis_text(source "${STAGE}/${file}")
    if(NOT folder STREQUAL current_folder)
        string(APPEND install_lines "  SetOutPath \"$INSTDIR\\${win_folder}\"\n")
        set(current_folder "${folder}")
    endif()
    string(APPEND install_lines "  File \"${source}\"\n")
    string(APPEND uninstall_lines "  Delete \"$INSTDIR\\${win_file}\"\n")
    # Every folder up to the install folder, for the uninstaller to remove when empty.
    while(folder)
        list(APPEND folders "${folder}")
        get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
    file(SIZE "${STAGE}/${file}" file_size)
    math(EXPR size "${size} + ${file_size}")
endforeach()
# Deepest first: a folder is empty only once those inside it are gone.
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
foreach(folder ${folders})
    string(REPLACE "/" "\\" win_folder "${folder}")
    nsis_text(win_folder "${win_folder}")
    string(APPEND uninstall_lines "  RMDir \"$INSTDIR\\${win_folder}\"\n")
endforeach()
math(EXPR size_kb "(${size} + 1023) / 1024")

get_filename_component(output_folder "${OUTPUT}" DIRECTORY)
set(files_nsh "${output_folder}/quorvex-setup-files.nsh")
file(WRITE "${files_nsh}"
    "; What the installer installs and the uninstaller removes, from ${STAGE}.\n"
    "!macro QuorvexInstallFiles\n${install_lines}!macroend\n"
    "!macro QuorvexUninstallFiles\n${uninstall_lines}!macroend\n")

# Windows wants four numbers in a file's version.
string(REGEX MATCHALL "[0-9]+" numbers "${VERSION}")
list(APPEND numbers 0 0 0 0)
list(SUBLIST numbers 0 4 numbers)
list(JOIN numbers "." version4)

set(defines "")
if("bin/quorvex.exe" IN_LIST files)
    list(APPEND defines -DWINDOW)
endif()
if(DEFINED ICON)
    list(APPEND defines "-DICON=${ICON}")
endif()
file(REMOVE "${OUTPUT}" "${OUTPUT}.sha256")
execute_process(
    COMMAND "${MAKENSIS}" -V2 -NOCD -INPUTCHARSET UTF8
            "-DVERSION=${VERSION}" "-DVERSION4=${version4}" "-DPUBLISHER=${PUBLISHER}"
            "-DOUTFILE=${OUTPUT}" "-DFILES=${files_nsh}" "-DSIZE_KB=${size_kb}" ${defines}
            "${SCRIPT}"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS "${OUTPUT}")
    message(FATAL_ERROR "make_windows_installer: makensis failed")
endif()

file(SHA256 "${OUTPUT}" sha256)
get_filename_component(name "${OUTPUT}" NAME)
file(WRITE "${OUTPUT}.sha256" "${sha256}  ${name}\n")
file(SIZE "${OUTPUT}" output_size)
message(STATUS "${name}: ${output_size} bytes, SHA-256 ${sha256}")
