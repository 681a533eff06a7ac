#!/usr/bin/env bash
# The page on a large sweep, beside the native tool on the same file: a print-out of today's
# layout (bench/generate_modern_print_out.py, SIZE bytes) given to build-web/tornevix.html in
# headless Chromium (bench/web_memory_page.py), with the page's default options, and to the native
# tool with the same command line (`--format=tsv --columns=amounts,performance -o T --report=R`),
# on one thread (-j 1, as the page runs) and with its default threads, and to the same module under
# Node's WASI (tests/web/wasi_run.mjs). Prints a markdown table of
# the wall-clock times and the peak memory (the native tool's resident memory; the page's
# WebAssembly memory, whose size at the end is its peak) with their ratios, and checks that the
# page's table is the native tool's, byte for byte (their SHA-256). Not part of the test suite.
#
# Usage: bench/web_memory.sh
# Environment: TOOL (default build-bench/tornevix, brought up to date as a Release build first),
#              SEED (default 1), SIZE (default 250MB), TIMEOUT (seconds the page may take; default
#              1800), CACHE (where the generated print-out is kept between runs; default
#              ${TMPDIR:-/tmp}/tornevix-bench-cache), JOBS (the builds' parallel jobs; default 4).
# Builds build-web/ first (scripts/build-web.sh); needs chromium, chromium-driver and
# python3-selenium (scripts/packages.sh test).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seed=${SEED:-1}
size=${SIZE:-250MB}
timeout=${TIMEOUT:-1800}
jobs=${JOBS:-4}
cache=${CACHE:-${TMPDIR:-/tmp}/tornevix-bench-cache}
tool=${TOOL:-$top/build-bench/tornevix}
if [ -z "${TOOL:-}" ]; then
  if [ ! -f "$top/build-bench/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$top/build-bench" -DCMAKE_BUILD_TYPE=Release -DTORNEVIX_BENCH=OFF >/dev/null
  fi
  log=$(cmake --build "$top/build-bench" --target tornevix -j "$jobs" 2>&1) || { printf '%s\n' "$log"; exit 1; }
fi
tool=$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")
log=$(JOBS=$jobs bash "$top/scripts/build-web.sh" 2>&1) || { printf '%s\n' "$log"; exit 1; }
page=$top/build-web/tornevix.html
work=$(mktemp -d "${TMPDIR:-/tmp}/tornevix-web-memory-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$cache"

# The generated print-out is kept under a name that holds the seed, the size and the generator's
# digest (as bench/file_mode_run.sh keeps it: the two share it).
digest() { sha256sum "$@" | sha256sum | cut -c1-12; }
sweep=$cache/sweep-$seed-$size-$(digest "$top/bench/generate_modern_print_out.py").txt
if [ ! -f "$sweep" ]; then
  echo "generating the $size sweep (once) ..." >&2
  python3 "$top/bench/generate_modern_print_out.py" "$seed" "$size" "$sweep.part" | tail -n 1 > "$sweep.report.part"
  mv "$sweep.report.part" "$sweep.report"
  mv "$sweep.part" "$sweep"
fi
read -r sweep_cases sweep_bytes < "$sweep.report"

calc() { awk "BEGIN { printf \"%.${2:-2}f\", $1 }"; }

# The native tool with the page's command line: "SECONDS PEAK_KIB" of its run.
# The print-out is named as the page names it (SOURCE is the name given): in its own folder.
native_run() {
  local start end
  start=$(date +%s.%N)
  (cd "$(dirname "$sweep")" && /usr/bin/time -f '%M' -o "$work/peak" "$tool" "$@" --format=tsv \
    --columns=amounts,performance -o "$work/table.tsv" --report="$work/report.html" -- "$(basename "$sweep")") \
    2> "$work/stderr" || { echo "the native tool failed:" >&2; cat "$work/stderr" >&2; exit 1; }
  end=$(date +%s.%N)
  echo "$(calc "$end - $start" 3) $(tail -n 1 "$work/peak")"
}
cat "$sweep" > /dev/null  # into the page cache before anything is timed
read -r native_one_seconds native_one_kib < <(native_run -j 1)
read -r native_seconds native_kib < <(native_run)
native_digest=$(sha256sum "$work/table.tsv" | cut -d' ' -f1)
# The same module under Node's WASI: what of the page's time is the module's own. It sees the
# print-out's folder only, so it writes its outputs in a folder there.
outputs=$(mktemp -d "$(dirname "$sweep")/web-memory-XXXXXX")
trap 'rm -rf "$work" "$outputs"' EXIT
start=$(date +%s.%N)
(cd "$(dirname "$sweep")" && node --no-warnings --single-threaded-gc "$top/tests/web/wasi_run.mjs" \
  "$top/build-web/tornevix.wasm" --format=tsv --columns=amounts,performance -o "$(basename "$outputs")/table.tsv" \
  --report="$(basename "$outputs")/report.html" -- "$(basename "$sweep")") 2> "$work/stderr" ||
  { echo "the module under Node failed:" >&2; cat "$work/stderr" >&2; exit 1; }
node_seconds=$(calc "$(date +%s.%N) - $start" 3)
cmp -s "$outputs/table.tsv" "$work/table.tsv" || { echo "the module's table under Node is not the native tool's" >&2; exit 1; }
read -r page_seconds page_bytes page_cases page_digest < <(/usr/bin/python3 "$top/bench/web_memory_page.py" "$page" "$sweep" "$timeout")
[ "$page_cases" = "$sweep_cases" ] || { echo "the page counts $page_cases cases, the sweep has $sweep_cases" >&2; exit 1; }
[ "$page_digest" = "$native_digest" ] || { echo "the page's table is not the native tool's" >&2; exit 1; }

echo "The sweep: $sweep_cases cases, $(calc "$sweep_bytes / 1000000" 0) MB; the same table in both (SHA-256 ${native_digest:0:12})."
echo
echo "| run | seconds | peak memory | time / native -j 1 | memory / native -j 1 |"
echo "| --- | --- | --- | --- | --- |"
echo "| native, -j 1 | $native_one_seconds | $(calc "$native_one_kib / 1024" 1) MiB (resident) | 1.00 | 1.00 |"
echo "| native, default threads | $native_seconds | $(calc "$native_kib / 1024" 1) MiB (resident) |" \
  "$(calc "$native_seconds / $native_one_seconds") | $(calc "$native_kib / $native_one_kib") |"
echo "| the module under Node's WASI | $node_seconds | | $(calc "$node_seconds / $native_one_seconds") | |"
echo "| the page (Chromium) | $page_seconds | $(calc "$page_bytes / 1048576" 1) MiB (WebAssembly memory) |" \
  "$(calc "$page_seconds / $native_one_seconds") | $(calc "$page_bytes / 1024 / $native_one_kib") |"
