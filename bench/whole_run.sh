#!/usr/bin/env bash
# Times the tool on generated print-outs (bench/generate_print_out.py) beside `wc -l` and `cat`
# on the same file, in one run, and reports for each size the ratios, the rows written and the
# tool's peak resident memory.
#
# Usage: bench/whole_run.sh [SIZE...]      SIZE: a case count, or a size like 200MB (default: 20MB 200MB)
# Environment: TOOL (default build-bench/tornevix, brought up to date as a Release build first),
#              SEED (default 1), REPEAT (timed runs per command, the best counts; default 3).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(20MB 200MB)
seed=${SEED:-1}
repeat=${REPEAT:-3}
tool=${TOOL:-$top/build-bench/tornevix}
if [ -z "${TOOL:-}" ]; then
  if [ ! -f "$top/build-bench/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$top/build-bench" -DCMAKE_BUILD_TYPE=Release -DTORNEVIX_BENCH=OFF >/dev/null
  fi
  log=$(cmake --build "$top/build-bench" --target tornevix -j "$(nproc)" 2>&1) || { printf '%s\n' "$log"; exit 1; }
fi
tool=$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")
work=$(mktemp -d "${TMPDIR:-/tmp}/tornevix-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The best wall-clock time of REPEAT runs of a command, in seconds.
best_time() {
  local best="" start end t i
  for ((i = 0; i < repeat; i++)); do
    start=$(date +%s.%N)
    "$@" > /dev/null
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

printf '%-8s %12s %8s %8s %8s %8s %10s %11s %11s %10s\n' size bytes cases rows 'wc -l s' 'cat s' 'tool s' 'tool/wc -l' 'tool/cat' 'peak KiB'
for size in "${sizes[@]}"; do
  read -r cases bytes < <(python3 "$top/bench/generate_print_out.py" "$seed" "$size" PRINT.TXT | tail -n 1)
  python3 "$top/bench/write_in_one_piece.py" PRINT.TXT  # as a real print-out is written: in one piece
  cat PRINT.TXT > /dev/null  # into the page cache before anything is timed
  t_wc=$(best_time wc -l PRINT.TXT)
  t_cat=$(best_time cat PRINT.TXT)
  t_tool=$(best_time "$tool")
  /usr/bin/time -v "$tool" > console.txt 2> time.txt || { echo "tool failed on $size:"; cat console.txt; exit 1; }
  tail -n 1 console.txt | grep -qx DONE || { echo "tool did not finish $size:"; cat console.txt; exit 1; }
  peak=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' time.txt)
  rows=$(($(wc -l < TORNEVIX.TXT) - 1))
  [ "$rows" -eq "$cases" ] || echo "warning: $cases case blocks but $rows rows written"
  printf '%-8s %12d %8d %8d %8.3f %8.3f %10.3f %11.2f %11.2f %10d\n' "$size" "$bytes" "$cases" "$rows" \
    "$t_wc" "$t_cat" "$t_tool" "$(echo "$t_tool / $t_wc" | bc -l)" "$(echo "$t_tool / $t_cat" | bc -l)" "$peak"
  rm -f PRINT.TXT TORNEVIX.TXT
done
echo "Goals: tool/wc -l at most 3, peak memory under 8192 KiB at every size."
