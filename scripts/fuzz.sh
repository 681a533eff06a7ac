#!/usr/bin/env bash
# Builds the libFuzzer target (Clang, AddressSanitizer + UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs it for a bounded time from the committed corpus, with the print-out
# dictionary. New inputs the fuzzer finds go to a scratch directory, never into fuzz/corpus.
# A finding (crash, sanitizer report, time-out, memory limit) makes the script fail; its input is
# kept in build-fuzz/findings/.
# Usage: scripts/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$top/build-fuzz"
cmake -S "$top" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTORNEVIX_FUZZ=ON -DTORNEVIX_TESTS=OFF -DTORNEVIX_BENCH=OFF >/dev/null
cmake --build "$build" --target print_out_fuzz -j "$(nproc)"
work=$(mktemp -d "${TMPDIR:-/tmp}/tornevix-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/findings"
"$build/fuzz/print_out_fuzz" "$work" "$top/fuzz/corpus" \
  -dict="$top/fuzz/print_out.dict" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=512 \
  -artifact_prefix="$build/findings/" -print_final_stats=1
