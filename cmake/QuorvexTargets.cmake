# Warnings (errors in CI builds) per target; sanitizers and fuzzing
# instrumentation for every target of the build, so that the libraries, the
# test support and the executables that link them are instrumented alike.
if(QUORVEX_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "QUORVEX_FUZZ needs clang's libFuzzer: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    set(QUORVEX_SANITIZE ON)
    # Coverage for the fuzzer everywhere (the fuzz targets alone link its
    # main) but in the standard library (see fuzz_coverage_ignore.txt); any
    # undefined behaviour is a crash it keeps; checked containers.
    add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize-recover=all
        -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/fuzz_coverage_ignore.txt)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()
if(QUORVEX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

function(quorvex_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
    if(QUORVEX_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# The simulator and the test support stand around the code under test: in
# the fuzzers their branches and comparisons would guide the search by what
# the stand-ins do and cost every input its time.  They stay checked by the
# sanitizers.
function(quorvex_without_fuzz_coverage target)
    if(QUORVEX_FUZZ)
        # The coverage ignore list then has nothing to apply to.
        target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link
            -Wno-unused-command-line-argument)
    endif()
endfunction()
