#!/usr/bin/env bash
# Builds the libFuzzer targets (Clang, AddressSanitizer + UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs each for a bounded time from the committed corpus, with the print-out
# dictionary: print_out_fuzz (both runs' readers, batches against one pass, every writer) and
# print_out_lines_fuzz (the readers of the lines beyond the 41 values, the motor values). New
# inputs the fuzzers find go to a scratch directory, never into fuzz/corpus. A finding (crash,
# sanitizer report, time-out, memory limit) makes the script fail; its input is kept in
# build-fuzz/findings/.
# Usage: scripts/fuzz.sh [SECONDS]   (each target's time; default 60)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$top/build-fuzz"
cmake -S "$top" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORNEVIX_FUZZ=ON -DTORNEVIX_TESTS=OFF -DTORNEVIX_BENCH=OFF >/dev/null
cmake --build "$build" --target print_out_fuzz print_out_lines_fuzz -j "$(nproc)"
mkdir -p "$build/findings"
for target in print_out_fuzz print_out_lines_fuzz; do
  work=$(mktemp -d "${TMPDIR:-/tmp}/tornevix-fuzz-XXXXXX")
  "$build/fuzz/$target" "$work" "$top/fuzz/corpus" \
    -dict="$top/fuzz/print_out.dict" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=512 \
    -artifact_prefix="$build/findings/" -print_final_stats=1
  rm -rf "$work"
done
