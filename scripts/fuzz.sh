#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs
# each (or only TARGET) for SECONDS (default 30, or QUORVEX_FUZZ_SECONDS),
# two at a time (QUORVEX_FUZZ_JOBS).
#
#     scripts/fuzz.sh [TARGET|all] [SECONDS]
#
# Seeds come from fuzz/corpus/TARGET/; the inputs found to be new are kept in
# build-fuzz/corpus/TARGET/, so a later run goes on from there.  An input that
# crashes is saved in build-fuzz/artifacts/TARGET/ and the script exits 1
# after all targets ran; build-fuzz/fuzz/fuzz_TARGET FILE replays it (the log
# ends with such a replay, its allocation stacks in full).  The summary gives
# each target's runs and its rate in inputs per second.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(ini_snapshot ini_write report_descriptor link_read session_replies param_file param_document sim_state)
which="${1:-all}"
seconds="${2:-${QUORVEX_FUZZ_SECONDS:-30}}"
build_dir=build-fuzz
if [ "$which" != "all" ]; then
  [[ " ${targets[*]} " == *" $which "* ]] || { echo "unknown target $which; one of: ${targets[*]}" >&2; exit 2; }
  targets=("$which")
fi

scripts/ensure_packages.sh scripts/packages.txt clang-14 libclang-rt-14-dev llvm-14
# -O2: about an eighth more inputs a second than -O1; the reports still name
# inlined frames (from -g).  Assertions stay on.
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O2" -DQUORVEX_FUZZ=ON \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$PWD/scripts/cached_compile.sh" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

# Five frames of each allocation's and release's stack, not thirty: taking
# and storing those stacks is most of the sanitizer's cost per allocation.
# The access that fails keeps its whole stack, and the crash's replay at the
# end of the log gives the allocation stacks in full.
fuzz_asan="detect_leaks=1:strict_string_checks=1"
export ASAN_OPTIONS="$fuzz_asan:malloc_context_size=5"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
# Two targets at a time, each for the same seconds: one core each on a
# two-core machine.
jobs="${QUORVEX_FUZZ_JOBS:-2}"
fuzz_one() {
  local t="$1"
  local corpus="$build_dir/corpus/$t" artifacts="$build_dir/artifacts/$t" log="$build_dir/logs/$t.log"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  local dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  echo "== fuzz_$t for ${seconds} s (log: $log)"
  local status=0
  "$build_dir/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "${dict[@]}" "$corpus" "fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  local crash
  crash="$(sed -n 's/^.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)"
  if [ "$status" -ne 0 ] && [ -f "$crash" ]; then
    echo "== replay of $crash with whole allocation stacks" >>"$log"
    ASAN_OPTIONS="$fuzz_asan" "$build_dir/fuzz/fuzz_$t" -timeout=20 "$crash" >>"$log" 2>&1 || true
  fi
  echo "$status" >"$build_dir/logs/$t.status"
}
running=0
for t in "${targets[@]}"; do
  rm -f "$build_dir/logs/$t.status"
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$t" &
  running=$((running + 1))
done
wait

failed=()
summary=()
for t in "${targets[@]}"; do
  log="$build_dir/logs/$t.log" artifacts="$build_dir/artifacts/$t"
  status="$(cat "$build_dir/logs/$t.status" 2>/dev/null || echo 1)"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  # libFuzzer's own figure: inputs run per second over the whole run.
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
  if [ "$status" -ne 0 ]; then
    failed+=("$t")
    summary+=("$t: FAILED after ${runs:-?} runs (${rate:-?} inputs/s), see $log and $artifacts/")
    grep -a -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -20 || true
  else
    summary+=("$t: ${runs:-?} runs, ${rate:-?} inputs/s, no crash")
  fi
done
printf '%s\n' "${summary[@]}"
((${#failed[@]} == 0))
