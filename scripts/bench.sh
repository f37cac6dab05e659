#!/usr/bin/env bash
# One command for every benchmark: configures and builds build-rel in Release
# (only the benchmark targets and what they need), runs them all once against
# the simulated ESC on the real clock, and prints one table: each figure, its
# floor or baseline, and the ratio.  Figures only; nothing is asserted.
#
#   scripts/bench.sh                 # about two minutes
#   RUNS=9 IDLE=20 scripts/bench.sh  # more runs, a longer idle window
#   BUILD_DIR=... JOBS=... scripts/bench.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-rel}
jobs=${JOBS:-2}
runs=${RUNS:-5}
idle=${IDLE:-10}
targets=(bench_window bench_update_realtime bench_process bench_probe_dialog bench_probe_quorvex
         bench_link_framing bench_micro quorvex quorvex-cli)

# Build output goes to stderr: stdout carries the table alone.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
cmake --build "$build" -j "$jobs" --target "${targets[@]}" >&2

rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
section() { printf '#\t%s\n' "$1" >>"$rows"; }

echo "running bench_window (about $((5 * runs + 3 * idle + 10)) s) ..." >&2
section "link box opened -> parameters shown, real clock, median of $runs (against: the floor of 4 exchange ticks)"
"$build/bench/bench_window" --runs "$runs" --idle "$idle" | awk -F'  +' -v idle="$idle" '
    /^\(a\)/ { part = "a" } /^\(b\)/ { part = "b" } /^\(c\)/ { part = "c" }
    part == "a" && $0 ~ /^ +[1-5] +[0-9.]+ / {
        n = split($0, f, " +")   # "", kind, median, min, max, floor, ratio
        printf "ESC kind %s\t%s ms\t%s ms\t%s\n", f[2], f[3], f[6], f[7]
    }
    part == "a" && /panel never shown/ { split($0, f, " +"); printf "ESC kind %s\tnever shown\t120 ms\t-\n", f[2] }
    part == "b" && /floor: timers only|offscreen \(this process\)|Xvfb \(quorvex process\)/ {
        line = $0; sub(/^ +/, "", line)
        split(line, f, "  +")
        pct = f[2]; sub(/ *%.*/, "", pct)
        label = f[1]
        if (label ~ /^floor/) label = "wake-ups alone (30 and 100 ms timers)"
        else if (label ~ /^offscreen/) label = "idle window, offscreen"
        else label = "idle quorvex under Xvfb (" f[4] ")"
        idle_rows[++k] = sprintf("%s\t%s %%\t0.3 %%\t%s", label, pct, f[3])
    }
    part == "b" && /Xvfb: / { line = $0; sub(/^ +/, "", line); idle_rows[++k] = line "\t-\t-\t-" }
    part == "c" && /^  (Send Setting|Restore Default Data|update of 65,535 bytes)  / {
        line = $0; sub(/^ +/, "", line)
        split(line, f, "  +")
        if (f[2] ~ /did not finish/) blocked_rows[++b] = sprintf("%s\tdid not finish\t20 ms\t-", f[1])
        else blocked_rows[++b] = sprintf("%s (wall %s ms)\t%s ms\t20 ms\t%s", f[1], f[4], f[2], f[3])
    }
    END {
        printf "#\tCPU share of the connected, idle window, kind 2, %s s (against: the 0.3 %% target)\n", idle
        for (i = 1; i <= k; ++i) print idle_rows[i]
        printf "#\tlongest block of the window'"'"'s event loop during a command, kind 2 (against: the 20 ms target)\n"
        for (i = 1; i <= b; ++i) print blocked_rows[i]
    }' >>"$rows"

echo "running bench_update_realtime (about $((3 * 20)) s) ..." >&2
section "firmware update on the real clock (against: the floor of 128 blocks x 3 ticks x 50 ms + 30 + 100 + 100 ms)"
"$build/bench/bench_update_realtime" --runs 3 >>"$rows" || true

echo "running bench_process ..." >&2
section "whole processes (against: a minimal Qt6 QDialog started in the same loop; the CLI: its wall time)"
"$build/bench/bench_process" --runs $((2 * runs)) --dialog "$build/bench/bench_probe_dialog" \
    --window "$build/bench/bench_probe_quorvex" --cli "$build/cli/quorvex-cli" >>"$rows" || true

echo "running the micro benchmarks ..." >&2
section "micro figures (Google Benchmark, CPU time per operation)"
for program in bench_link_framing bench_micro; do
    "$build/bench/$program" --benchmark_format=csv 2>/dev/null | awk -F, '
        /^"?BM_/ {
            name = $1; gsub(/"/, "", name); sub(/^BM_/, "", name)
            t = $4; unit = $5
            if (unit == "us") t *= 1e3; else if (unit == "ms") t *= 1e6; else if (unit == "s") t *= 1e9
            if ($9 == "true") printf "%s\terror\t-\t-\n", name
            else printf "%s\t%.1f ns/op\t-\t-\n", name, t
        }' >>"$rows"
done

echo
awk -F'\t' '
    { line[NR] = $0; if ($1 != "#" && length($1) > w) w = length($1) }
    END {
        printf "%-*s  %16s  %16s  %8s\n", w, "measure", "figure", "against", "ratio"
        for (i = 1; i <= NR; ++i) {
            split(line[i], f, "\t")
            if (f[1] == "#") { printf "\n%s\n", f[2]; continue }
            printf "%-*s  %16s  %16s  %8s\n", w, f[1], f[2], f[3], f[4]
        }
    }' "$rows"
