# Sourced by test.sh --sanitize: every sanitizer report ends its process
# with a non-zero exit, so the test that ran it fails.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
