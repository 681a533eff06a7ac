#!/usr/bin/env bash
# Times the tool on a large sweep print-out of the modern layout and on a folder of many print-outs,
# beside `wc -l` and `cat` on the same files in the same run, and prints markdown tables of the
# best times, throughputs, ratios and peak resident memory.
#
# (a) The sweep (bench/generate_modern_print_out.py, SIZE bytes): the run without file arguments
#     (`tornevix --layout=modern` in a folder holding the sweep as PRINT.TXT), and, when the tool
#     takes file arguments, `tornevix FILE` and, when it takes -j, `-j 1`, `-j 4` and `-j N`.
# (b) The folder (bench/generate_print_out_folder.py, FILES print-outs of 2-250 KB): one run
#     `tornevix *` over all of them against a shell loop that runs the tool once per file; and,
#     with any tool, the loop of today's way: each file linked as PRINT.TXT and read with its
#     layout.
# Rows the tool cannot run yet (no file arguments, no -j) are left out with a note. Every tool run
# is checked: exit status 0 and one row per case.
#
# Usage: bench/file_mode_run.sh
# Environment: TOOL (default build-bench/tornevix, brought up to date as a Release build first),
#              SEED (default 1), REPEAT (timed runs per command, the best counts; default 3),
#              LOOP_REPEAT (the same for the per-file loops; default REPEAT), SIZE (default 250MB),
#              FILES (default 10000), JOBS (the N of -j N; default the cores this process may run
#              on), CACHE (where generated print-outs are kept between runs; default
#              ${TMPDIR:-/tmp}/tornevix-bench-cache).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seed=${SEED:-1}
repeat=${REPEAT:-3}
loop_repeat=${LOOP_REPEAT:-$repeat}
size=${SIZE:-250MB}
files=${FILES:-10000}
jobs=${JOBS:-$(nproc)}
cache=${CACHE:-${TMPDIR:-/tmp}/tornevix-bench-cache}
tool=${TOOL:-$top/build-bench/tornevix}
if [ -z "${TOOL:-}" ]; then
  if [ ! -f "$top/build-bench/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$top/build-bench" -DCMAKE_BUILD_TYPE=Release -DTORNEVIX_BENCH=OFF >/dev/null
  fi
  log=$(cmake --build "$top/build-bench" --target tornevix -j 4 2>&1) || { printf '%s\n' "$log"; exit 1; }
fi
tool=$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")
work=$(mktemp -d "${TMPDIR:-/tmp}/tornevix-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$cache"

# What the tool offers: file arguments (its usage names FILE) and -j.
help=$("$tool" --help 2>&1 || true)
file_mode=no
jobs_option=no
if grep -q 'FILE' <<< "$help"; then file_mode=yes; fi
if grep -qE -- '--jobs|-j[ =N]' <<< "$help"; then jobs_option=yes; fi

# Generated print-outs are kept, under names that hold the seed, the size and the generator's
# digest: a changed generator makes new ones. A generation cut short leaves nothing behind.
digest() { sha256sum "$@" | sha256sum | cut -c1-12; }
sweep_key=$(digest "$top/bench/generate_modern_print_out.py")
sweep=$cache/sweep-$seed-$size-$sweep_key.txt
if [ ! -f "$sweep" ]; then
  echo "generating the $size sweep (once) ..." >&2
  python3 "$top/bench/generate_modern_print_out.py" "$seed" "$size" "$sweep.part" | tail -n 1 > "$sweep.report.part"
  mv "$sweep.report.part" "$sweep.report"
  mv "$sweep.part" "$sweep"
fi
read -r sweep_cases sweep_bytes < "$sweep.report"
folder_key=$(digest "$top/bench/generate_print_out_folder.py" "$top/bench/generate_modern_print_out.py" \
  "$top/bench/generate_print_out.py")
folder=$cache/folder-$seed-$files-$folder_key
if [ ! -d "$folder" ]; then
  echo "generating the folder of $files print-outs (once) ..." >&2
  rm -rf "$folder.part"
  python3 "$top/bench/generate_print_out_folder.py" "$seed" "$files" "$folder.part" > "$folder.list.part"
  mv "$folder.list.part" "$folder.list"
  mv "$folder.part" "$folder"
fi
read -r _ folder_cases folder_bytes < <(tail -n 1 "$folder.list")

# Seconds of wall-clock time, from date.
now() { date +%s.%N; }
calc() { awk "BEGIN { printf \"%.${2:-3}f\", $1 }"; }

# The best wall-clock time of COUNT runs of a command whose standard output goes to OUT.
best_time() {
  local count=$1 out=$2 best="" start end t i
  shift 2
  for ((i = 0; i < count; i++)); do
    start=$(now)
    "$@" > "$out"
    end=$(now)
    t=$(calc "$end - $start" 4)
    if [ -z "$best" ] || [ "$(calc "$t < $best" 0)" = 1 ]; then best=$t; fi
  done
  echo "$best"
}

# The peak resident memory of a command (KiB), the largest of any of its processes; its standard
# output goes to OUT, its exit status must be 0.
peak_memory() {
  local out=$1
  shift
  /usr/bin/time -f %M -o "$work/peak" "$@" > "$out" 2> "$work/stderr" ||
    { echo "failed: $*" >&2; cat "$work/stderr" >&2; exit 1; }
  tail -n 1 "$work/peak"
}

# Rows of a results table, its heading row left out.
rows_of() { echo $(($(wc -l < "$1") - 1)); }
check_rows() {
  local what=$1 rows=$2 cases=$3
  [ "$rows" -eq "$cases" ] || { echo "$what: $cases cases but $rows rows written" >&2; exit 1; }
}

table_rows=()
notes=()
# One table row: what, seconds, bytes, the wc -l and cat times, peak KiB, extra column.
add_row() {
  local what=$1 t=$2 bytes=$3 t_wc=$4 t_cat=$5 peak=$6 extra=${7:-}
  table_rows+=("| $what | $t | $(calc "$bytes / $t / 1000000" 0) | $(calc "$t / $t_wc" 2) | $(calc "$t / $t_cat" 2) | $(calc "$peak / 1024" 1) MiB |$extra")
}

# (a) The sweep.
cd "$work"
cat "$sweep" > /dev/null  # into the page cache before anything is timed
t_wc=$(best_time "$repeat" /dev/null wc -l "$sweep")
t_cat=$(best_time "$repeat" /dev/null cat "$sweep")
ln -f "$sweep" PRINT.TXT 2> /dev/null || cp "$sweep" PRINT.TXT
t_classic=$(best_time "$repeat" console.txt "$tool" --layout=modern)
peak=$(peak_memory console.txt "$tool" --layout=modern)
tail -n 1 console.txt | grep -qx DONE || { echo "the tool did not finish the sweep:" >&2; cat console.txt >&2; exit 1; }
check_rows "the sweep, PRINT.TXT" "$(rows_of TORNEVIX.TXT)" "$sweep_cases"
rm -f TORNEVIX.TXT
sweep_rows=("| \`wc -l\` | $t_wc | $(calc "$sweep_bytes / $t_wc / 1000000" 0) | 1.00 | $(calc "$t_wc / $t_cat" 2) | |"
            "| \`cat\` | $t_cat | $(calc "$sweep_bytes / $t_cat / 1000000" 0) | $(calc "$t_cat / $t_wc" 2) | 1.00 | |")
table_rows=()
add_row "\`tornevix --layout=modern\` (PRINT.TXT)" "$t_classic" "$sweep_bytes" "$t_wc" "$t_cat" "$peak"
if [ "$file_mode" = yes ]; then
  variants=("")
  if [ "$jobs_option" = yes ]; then
    variants+=("-j 1" "-j 4")
    [ "$jobs" = 1 ] || [ "$jobs" = 4 ] || variants+=("-j $jobs")
  else
    notes+=("- \`-j\`: the tool's usage does not mention \`-j\`/\`--jobs\`; the \`-j 1\`, \`-j 4\` and \`-j $jobs\` rows are left out.")
  fi
  declare -A sweep_times=()
  for variant in "${variants[@]}"; do
    # shellcheck disable=SC2206  # the variant's words are the options
    options=($variant)
    t=$(best_time "$repeat" table.tsv "$tool" "${options[@]}" "$sweep")
    peak=$(peak_memory table.tsv "$tool" "${options[@]}" "$sweep")
    check_rows "the sweep, tornevix $variant FILE" "$(rows_of table.tsv)" "$sweep_cases"
    sweep_times[${variant:-default}]=$t
    add_row "\`tornevix ${variant:+$variant }FILE\`" "$t" "$sweep_bytes" "$t_wc" "$t_cat" "$peak"
  done
  rm -f table.tsv
  if [ "$jobs_option" = yes ]; then
    scaling="- Scaling on the sweep: \`-j 4\` is $(calc "${sweep_times[-j 1]} / ${sweep_times[-j 4]}" 2)× as fast as \`-j 1\`"
    if [ -n "${sweep_times[-j $jobs]:-}" ]; then
      scaling+=", \`-j $jobs\` $(calc "${sweep_times[-j 1]} / ${sweep_times[-j $jobs]}" 2)×"
    fi
    notes+=("$scaling.")
  fi
else
  notes+=("- File mode: the tool's usage does not mention FILE, so it takes no file arguments yet; the \`tornevix FILE\` and \`-j\` rows of the sweep and the one-run row of the folder are left out.")
fi
sweep_rows+=("${table_rows[@]}")

# (b) The folder.
cat "$folder"/* > /dev/null
cd "$folder"
f_wc=$(best_time "$repeat" /dev/null wc -l -- *)
f_cat=$(best_time "$repeat" /dev/null cat -- *)
cd "$work"
folder_rows=("| \`wc -l *\` | $f_wc | $(calc "$folder_bytes / $f_wc / 1000000" 0) | 1.00 | $(calc "$f_wc / $f_cat" 2) | | |"
             "| \`cat *\` | $f_cat | $(calc "$folder_bytes / $f_cat / 1000000" 0) | $(calc "$f_cat / $f_wc" 2) | 1.00 | | |")

# The per-file loops are scripts of their own, so that /usr/bin/time can run them too.
# Today's way: each print-out linked as PRINT.TXT in a folder of its own, read with its layout.
cat > "$work/classic_loop.sh" <<'LOOP'
tool=$1 folder=$2
head -n -1 "$folder.list" | while read -r layout cases name; do
  ln -sf "$folder/$name" PRINT.TXT
  "$tool" --layout="$layout" > /dev/null || { echo "failed on $name" >&2; exit 1; }
done
LOOP
# The file mode's: one run per file, run in the folder, each writing its own table.
cat > "$work/file_loop.sh" <<'LOOP'
for f in *; do "$1" "$f" || exit 1; done
LOOP
mkdir -p "$work/loop" && cd "$work/loop"
t_classic_loop=$(best_time "$loop_repeat" /dev/null bash "$work/classic_loop.sh" "$tool" "$folder")
peak=$(peak_memory /dev/null bash "$work/classic_loop.sh" "$tool" "$folder")
cd "$work"
table_rows=()
if [ "$file_mode" = yes ]; then
  cd "$folder"
  # No name of the folder begins with '-' (the generator's names begin with a letter or digit).
  # shellcheck disable=SC2035
  t_one=$(best_time "$repeat" "$work/table.tsv" "$tool" *)
  # shellcheck disable=SC2035
  peak_one=$(peak_memory "$work/table.tsv" "$tool" *)
  check_rows "the folder in one run" "$(rows_of "$work/table.tsv")" "$folder_cases"
  t_file_loop=$(best_time "$loop_repeat" /dev/null bash "$work/file_loop.sh" "$tool")
  peak_loop=$(peak_memory /dev/null bash "$work/file_loop.sh" "$tool")
  cd "$work"
  add_row "\`tornevix *\` (one run)" "$t_one" "$folder_bytes" "$f_wc" "$f_cat" "$peak_one" " 1.00 |"
  add_row "loop: \`tornevix FILE\` per file" "$t_file_loop" "$folder_bytes" "$f_wc" "$f_cat" "$peak_loop" \
    " $(calc "$t_file_loop / $t_one" 2) |"
  add_row "loop: PRINT.TXT per file, classic-style" "$t_classic_loop" "$folder_bytes" "$f_wc" "$f_cat" "$peak" \
    " $(calc "$t_classic_loop / $t_one" 2) |"
else
  add_row "loop: PRINT.TXT per file, classic-style" "$t_classic_loop" "$folder_bytes" "$f_wc" "$f_cat" "$peak" " |"
fi
folder_rows+=("${table_rows[@]}")

echo "Sweep of the modern layout: $sweep_bytes bytes, $sweep_cases cases (seed $seed; best of $repeat; $(nproc) cores usable)."
echo
echo "| run | seconds | MB/s | / \`wc -l\` | / \`cat\` | peak memory |"
echo "| --- | --- | --- | --- | --- | --- |"
printf '%s\n' "${sweep_rows[@]}"
echo
echo "Folder: $files print-outs, $folder_bytes bytes, $folder_cases cases (best of $repeat, loops best of $loop_repeat)."
echo
echo "| run | seconds | MB/s | / \`wc -l\` | / \`cat\` | peak memory | / one run |"
echo "| --- | --- | --- | --- | --- | --- | --- |"
printf '%s\n' "${folder_rows[@]}"
if [ ${#notes[@]} -gt 0 ]; then
  echo
  printf '%s\n' "${notes[@]}"
fi
echo
echo "Goals: the sweep at >= 1/3 of wc -l's throughput (/ wc -l <= 3); -j 4 >= 3.2x -j 1; the folder in one run >= 10x faster than the loop; peak memory under 32 MiB."
