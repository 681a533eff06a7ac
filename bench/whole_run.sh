#!/usr/bin/env bash
# Times the tool on a large print-out (the example's case blocks repeated) beside `wc -l` and
# `cat` on the same file, in one run, and reports the ratios and the tool's peak memory.
# Usage: bench/whole_run.sh [BLOCKS] [TOOL]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
blocks=${1:-200000}
tool=${2:-$top/build/tornevix}
work=$(mktemp -d "${TMPDIR:-/tmp}/tornevix-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
example="$top/examples/PRINT.TXT"
{
  head -n 1 "$example"
  body=$(tail -n +2 "$example")
  for ((i = 0; i < blocks / 2; i++)); do printf '%s\n' "$body"; done
} > "$work/PRINT.TXT"
bytes=$(stat -c %s "$work/PRINT.TXT")

seconds() { local start end; start=$(date +%s.%N); "$@" > /dev/null; end=$(date +%s.%N); echo "$end - $start" | bc -l; }
cd "$work"
t_wc=$(seconds wc -l PRINT.TXT)
t_cat=$(seconds cat PRINT.TXT)
t_tool=$(seconds "$tool")
peak=$( { /usr/bin/time -f '%M' "$tool" > /dev/null; } 2>&1 | tail -n 1)
rows=$(($(wc -l < TORNEVIX.TXT) - 1))
printf 'print-out: %d bytes, %d case rows written\n' "$bytes" "$rows"
printf 'wc -l: %.3f s   cat: %.3f s   tornevix: %.3f s\n' "$t_wc" "$t_cat" "$t_tool"
printf 'tornevix / wc -l = %.1f   tornevix / cat = %.1f   peak memory %s KiB\n' \
  "$(echo "$t_tool / $t_wc" | bc -l)" "$(echo "$t_tool / $t_cat" | bc -l)" "$peak"
