#!/usr/bin/env bash
# Times the tool's speed goals, each as a ratio of two commands run in turn (A B A B ...) on the
# same file in one run: the median of the pair-by-pair ratios, so that a shared machine whose
# speed drifts still gives sound figures. Peak resident memory of every tool run is the largest
# seen. Prints a markdown table.
#
#   - the sweep of the modern layout (bench/generate_modern_print_out.py, SWEEP bytes), default -j,
#     against `wc -l`;
#   - the same with -j 1 against the run without file arguments of OLD_TOOL (--layout=modern, the
#     sweep as PRINT.TXT), when OLD_TOOL is given: a build of the tool to compare with;
#   - -j 4 against -j 1 on the sweep;
#   - a dense classic print-out (bench/generate_print_out.py --dense, DENSE bytes) in the file mode
#     and in the run without file arguments, against `wc -l`;
#   - a small print-out of the modern layout (SMALL cases, about 2.4 MB for 1,000), default -j,
#     against `wc -l`;
#   - FILES one-case print-outs of the modern layout in one folder, default -j, against `cat` of them
#     all, and against -j 1;
#   - 20 cases of the modern layout with a stretch of STRETCH bytes and no ingredient heading after
#     the first (product lines, or one line), default -j, from the file against `wc -l` and
#     through a pipe against `wc -l` on the same pipe: the time must grow with the size alone, and memory
#     must not hold the stretch.
# The tool's table goes to a file through standard output; every run's table is checked to hold
# one row per case.
#
# Usage: bench/speed_goals.sh
# Environment: TOOL (default build-bench/tornevix, brought up to date as a Release build first),
#              OLD_TOOL (none by default), SEED (default 1), PAIRS (pairs per ratio; default 11),
#              SWEEP (default 250MB), DENSE (default 200MB), SMALL (default 1000), STRETCH (bytes;
#              default 100000000), FILES (one-case print-outs in a folder; default 10000), CACHE (where the
#              generated print-outs are kept; default ${TMPDIR:-/tmp}/tornevix-bench-cache).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seed=${SEED:-1}
pairs=${PAIRS:-11}
sweep_size=${SWEEP:-250MB}
dense_size=${DENSE:-200MB}
small_cases=${SMALL:-1000}
files=${FILES:-10000}
stretch_bytes=${STRETCH:-100000000}
cache=${CACHE:-${TMPDIR:-/tmp}/tornevix-bench-cache}
tool=${TOOL:-$top/build-bench/tornevix}
old_tool=${OLD_TOOL:-}
if [ -z "${TOOL:-}" ]; then
  if [ ! -f "$top/build-bench/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$top/build-bench" -DCMAKE_BUILD_TYPE=Release -DTORNEVIX_TESTS=OFF -DTORNEVIX_BENCH=OFF >/dev/null
  fi
  log=$(cmake --build "$top/build-bench" --target tornevix -j 4 2>&1) || { printf '%s\n' "$log"; exit 1; }
fi
tool=$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")
work=$(mktemp -d "${TMPDIR:-/tmp}/tornevix-speed-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$cache"

# A generated print-out, kept under a name that holds the generator's digest and its arguments,
# written anew in one write() (bench/write_in_one_piece.py), as a real print-out is written: the
# generator's many small writes leave it in small pages of the page cache, which read back about
# half as fast and would halve the `wc -l` times the ratios stand on.
generated() {
  local generator=$1 name=$2
  shift 2
  local key
  key=$(cat "$top/bench/$generator" "$top/bench/write_in_one_piece.py" | sha256sum | cut -c1-12)
  local file=$cache/$name-$key.txt
  if [ ! -f "$file" ]; then
    echo "generating $name (once) ..." >&2
    python3 "$top/bench/$generator" "$@" "$file.part" | tail -n 1 > "$file.report"
    python3 "$top/bench/write_in_one_piece.py" "$file.part"
    mv "$file.part" "$file"
  fi
  echo "$file"
}
sweep=$(generated generate_modern_print_out.py "sweep-$seed-$sweep_size" "$seed" "$sweep_size")
dense=$(generated generate_print_out.py "dense-$seed-$dense_size" --dense "$seed" "$dense_size")
small=$(generated generate_modern_print_out.py "small-$seed-$small_cases" "$seed" "$small_cases")
cases_of() { read -r cases _ < "$1.report"; echo "$cases"; }
# A print-out of 20 cases with a stretch of STRETCH bytes after the first case: `lines` of
# products, or `one` line.
stretched() {
  local kind=$1
  local few
  few=$(generated generate_modern_print_out.py "few-$seed" "$seed" 20)
  local file=$cache/stretch-$kind-$stretch_bytes-$(basename "$few")
  if [ ! -f "$file" ]; then
    python3 - "$few" "$file.part" "$kind" "$stretch_bytes" <<'PYTHON'
import sys
source, target, kind, size = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
data = open(source, "rb").read()
second = data.index(b"\n Run ", data.index(b"\n Run ") + 1) + 1
line = b" 1.216682e+000 H2O       2.0e-003 CO        1.0e-003 CO2       1.0e-004 N2\n"
if kind == "one":
    stretch = b"x" * (size - 1) + b"\n"
else:
    stretch = line * (size // len(line))
with open(target, "wb") as out:
    out.write(data[:second] + stretch + data[second:])
PYTHON
    python3 "$top/bench/write_in_one_piece.py" "$file.part"
    cp "$few.report" "$file.part.report"
    mv "$file.part.report" "$file.report"
    mv "$file.part" "$file"
  fi
  echo "$file"
}
stretch_lines=$(stretched lines)
stretch_one=$(stretched one)
# A folder of FILES one-case print-outs of today's layout: the cases of one generated print-out,
# each after the print-out's heading lines in a file of its own, written in one write().
one_case_folder() {
  local many
  many=$(generated generate_modern_print_out.py "many-$seed-$files" "$seed" "$files")
  local folder=$cache/one-case-$files-$(basename "$many" .txt)
  if [ ! -d "$folder" ]; then
    python3 - "$many" "$folder.part" <<'PYTHON'
import os, sys
source, target = sys.argv[1], sys.argv[2]
data = open(source, "rb").read()
starts = []
at = data.find(b"\n Run ")
while at >= 0:
    starts.append(at + 1)
    at = data.find(b"\n Run ", at + 1)
head = data[:starts[0]]
os.makedirs(target)
for i, start in enumerate(starts):
    end = starts[i + 1] if i + 1 < len(starts) else len(data)
    fd = os.open(os.path.join(target, f"case{i:05d}.txt"), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    view = memoryview(head + data[start:end])
    while view:
        view = view[os.write(fd, view):]
    os.close(fd)
PYTHON
    mv "$folder.part" "$folder"
  fi
  echo "$folder"
}
one_case=$(one_case_folder)

now() { date +%s.%N; }
# The wall-clock seconds of one run of a command (its output to $work/out); the peak resident
# memory in KiB of the tool's runs is kept in $work/peak-NAME.
time_once() {
  local name=$1
  shift
  local start end
  start=$(now)
  /usr/bin/time -f %M -o "$work/mem" "$@" > "$work/out" 2> "$work/err" || { echo "failed: $*" >&2; cat "$work/err" >&2; exit 1; }
  end=$(now)
  local peak
  peak=$(tail -n 1 "$work/mem")
  local kept=0
  [ -f "$work/peak-$name" ] && kept=$(cat "$work/peak-$name")
  [ "$peak" -gt "$kept" ] && echo "$peak" > "$work/peak-$name"
  awk "BEGIN { printf \"%.6f\", $end - $start }"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# paired NAME_A NAME_B -- A... -- B...: the median ratio A / B of PAIRS pairs, and both medians.
paired() {
  local a_name=$1 b_name=$2
  shift 3
  local a=() b=()
  while [ "$1" != "--" ]; do a+=("$1"); shift; done
  shift
  b=("$@")
  "${a[@]}" > /dev/null 2>&1 || true  # a warm-up run of each, into the page cache
  "${b[@]}" > /dev/null 2>&1 || true
  : > "$work/ratios"; : > "$work/a"; : > "$work/b"
  for ((i = 0; i < pairs; i++)); do
    local ta tb
    ta=$(time_once "$a_name" "${a[@]}")
    tb=$(time_once "$b_name" "${b[@]}")
    echo "$ta" >> "$work/a"
    echo "$tb" >> "$work/b"
    awk "BEGIN { print $ta / $tb }" >> "$work/ratios"
  done
  echo "$(median < "$work/ratios") $(median < "$work/a") $(median < "$work/b")"
}

# A run of the tool that writes its table to a file, checked to hold one row per case.
table_run() {
  local cases=$1
  shift
  "$tool" "$@" > "$work/table.tsv"
  local rows=$(($(wc -l < "$work/table.tsv") - 1))
  [ "$rows" -eq "$cases" ] || { echo "$cases cases but $rows rows: $*" >&2; exit 1; }
}
# The run without file arguments of a tool, in a folder holding the print-out as PRINT.TXT.
classic_run() {
  local which=$1 folder=$2
  shift 2
  (cd "$folder" && "$which" "$@" > /dev/null)
}
# `wc -l` through a shell too, as the tool's runs are, so that the shell's start counts on both
# sides.
count_lines() { wc -l "$1" > /dev/null; }
# The same through a pipe: the tool reads standard input, `wc -l` counts it.
piped_table_run() {
  local cases=$1 file=$2
  cat "$file" | "$tool" - > "$work/table.tsv"
  local rows=$(($(wc -l < "$work/table.tsv") - 1))
  [ "$rows" -eq "$cases" ] || { echo "$cases cases but $rows rows: a pipe of $file" >&2; exit 1; }
}
piped_count_lines() { cat "$1" | wc -l > /dev/null; }
# Every file of a folder through `cat`, as the tool's runs are through a shell.
cat_folder() { cat "$1"/* > /dev/null; }
export -f table_run classic_run count_lines piped_table_run piped_count_lines cat_folder
export tool work

mkdir -p "$work/sweep" "$work/dense"
ln -sf "$sweep" "$work/sweep/PRINT.TXT"
ln -sf "$dense" "$work/dense/PRINT.TXT"
rows=()
add() {  # what, goal, ratio, A seconds, B seconds, peak KiB of the tool's runs
  rows+=("| $1 | $(awk "BEGIN { printf \"%.2f\", $3 }") | $2 | $(awk "BEGIN { printf \"%.3f / %.3f\", $4, $5 }") | $(awk "BEGIN { printf \"%.1f MiB\", $6 / 1024 }") |")
}
peak_of() { cat "$work/peak-$1" 2> /dev/null || echo 0; }

read -r r a b < <(paired sweep wc -- bash -c "table_run $(cases_of "$sweep") '$sweep'" -- bash -c "count_lines '$sweep'")
add "sweep $sweep_size, default -j / \`wc -l\`" "≤ 2" "$r" "$a" "$b" "$(peak_of sweep)"
if [ -n "$old_tool" ]; then
  read -r r a b < <(paired sweep1 old -- bash -c "table_run $(cases_of "$sweep") -j 1 '$sweep'" -- \
    bash -c "classic_run '$old_tool' '$work/sweep' --layout=modern")
  add "sweep, -j 1 / the old tool's run without file arguments" "≤ 0.5" "$r" "$a" "$b" "$(peak_of sweep1)"
fi
read -r r a b < <(paired sweep4 sweep1 -- bash -c "table_run $(cases_of "$sweep") -j 4 '$sweep'" -- \
  bash -c "table_run $(cases_of "$sweep") -j 1 '$sweep'")
add "sweep, -j 1 / -j 4 (as fast)" "≥ 3.3" "$(awk "BEGIN { print 1 / $r }")" "$b" "$a" "$(peak_of sweep4)"
read -r r a b < <(paired dense wc -- bash -c "table_run $(cases_of "$dense") '$dense'" -- bash -c "count_lines '$dense'")
add "dense classic $dense_size, file mode / \`wc -l\`" "≤ 3" "$r" "$a" "$b" "$(peak_of dense)"
read -r r a b < <(paired dense_classic wc -- bash -c "classic_run '$tool' '$work/dense'" -- bash -c "count_lines '$dense'")
add "dense classic, run without file arguments / \`wc -l\`" "≤ 8" "$r" "$a" "$b" "$(peak_of dense_classic)"
read -r r a b < <(paired small wc -- bash -c "table_run $(cases_of "$small") '$small'" -- bash -c "count_lines '$small'")
add "$small_cases cases ($(stat -c %s "$small") bytes), default -j / \`wc -l\`" "" "$r" "$a" "$b" "$(peak_of small)"
read -r r a b < <(paired files cat -- bash -c "table_run $files '$one_case'" -- bash -c "cat_folder '$one_case'")
add "$files one-case files, default -j / \`cat\` of them all" "≤ 1" "$r" "$a" "$b" "$(peak_of files)"
read -r r a b < <(paired files files1 -- bash -c "table_run $files '$one_case'" -- bash -c "table_run $files -j 1 '$one_case'")
add "the same, default -j / -j 1" "≤ 1" "$r" "$a" "$b" "$(peak_of files)"
for kind in lines one; do
  file=$stretch_lines
  what="20 cases and $stretch_bytes bytes of product lines"
  if [ "$kind" = one ]; then
    file=$stretch_one
    what="20 cases and one line of $stretch_bytes bytes"
  fi
  read -r r a b < <(paired "stretch-$kind" wc -- bash -c "table_run $(cases_of "$file") '$file'" -- \
    bash -c "count_lines '$file'")
  add "$what, default -j / \`wc -l\`" "" "$r" "$a" "$b" "$(peak_of "stretch-$kind")"
  read -r r a b < <(paired "piped-$kind" wc -- bash -c "piped_table_run $(cases_of "$file") '$file'" -- \
    bash -c "piped_count_lines '$file'")
  add "the same through a pipe / \`wc -l\` on the pipe" "" "$r" "$a" "$b" "$(peak_of "piped-$kind")"
done

echo "Paired runs ($pairs pairs each, medians; $(nproc) cores usable; seed $seed)."
echo
echo "| ratio | median | goal | medians A / B (s) | peak memory |"
echo "| --- | --- | --- | --- | --- |"
printf '%s\n' "${rows[@]}"
echo
echo "Peak memory is that of the process measured (the tool, or the shell that runs it), at most 32 MiB as a goal."
