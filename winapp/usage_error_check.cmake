# quorvex.exe --simulate 0 ends with exit code 2 and says why, with the usage.
execute_process(COMMAND ${EMULATOR} ${EXE} --simulate 0 RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 2)
    message(FATAL_ERROR "exit code ${code}, not 2: ${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "--simulate needs an ESC kind from 1 to 255.*Usage: quorvex")
    message(FATAL_ERROR "no reason and usage: ${out}${err}")
endif()
