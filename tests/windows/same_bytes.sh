#!/usr/bin/env bash
# Builds the tool for Windows with MinGW and runs it under Wine: its results file, console text
# and exit status, and the number texts of a sample of values, must equal this build's byte for
# byte. Usage: same_bytes.sh MINGW_CXX WINE SOURCE_DIR WORK_DIR NATIVE_DUMP
set -euo pipefail
cxx=$1 wine=$2 top=$3 work=$4 native_dump=$5
rm -rf "$work" && mkdir -p "$work"
export WINEDEBUG=-all WINEPREFIX="$work/prefix"
flags=(-std=c++20 -O2 -ffp-contract=off -static -I"$top/src")
library=("$top"/src/extraction/*.cpp "$top"/src/conventions/*.cpp "$top/src/platform/windows.cpp")
"$cxx" "${flags[@]}" "$top/src/main.cpp" "${library[@]}" -o "$work/tornevix.exe"
"$cxx" "${flags[@]}" "$top/tests/windows/number_text_dump.cpp" "${library[@]}" -o "$work/dump.exe"

failed=0
check() { if [ "$2" != "$3" ]; then echo "DIFFERS: $1"; failed=1; else echo "same: $1"; fi; }

mkdir "$work/example"
cp "$top/examples/PRINT.TXT" "$work/example/"
(cd "$work/example" && "$wine" "$work/tornevix.exe" > console.txt; echo $? > status.txt)
cmp -s "$work/example/TORNEVIX.TXT" "$top/examples/TORNEVIX.TXT" && echo "same: example results file" \
  || { echo "DIFFERS: example results file"; failed=1; }
check "example exit status" "$(cat "$work/example/status.txt")" 0
check "example console" "$(tr -d '\r' < "$work/example/console.txt")" \
  "$(printf 'Tornevix team    info@tornevix.example\n\n\nExtracting data...\n\n\nDONE')"

mkdir "$work/missing"
(cd "$work/missing" && "$wine" "$work/tornevix.exe" > console.txt; echo $? > status.txt) || true
check "missing print-out exit status" "$(cat "$work/missing/status.txt")" 53
check "missing print-out console" "$(tr -d '\r' < "$work/missing/console.txt")" \
  "$(printf 'Tornevix team    info@tornevix.example\n\n\nExtracting data...\n\n\n\nError 53  at pgm-ctr: 110 ')"

# Windows' standard output turns each line end into CR LF; the texts themselves must not differ.
"$wine" "$work/dump.exe" | tr -d '\r' > "$work/windows_dump.txt"
"$native_dump" > "$work/native_dump.txt"
cmp -s "$work/windows_dump.txt" "$work/native_dump.txt" \
  && echo "same: number texts of $(wc -l < "$work/native_dump.txt") values" \
  || { echo "DIFFERS: number texts"; failed=1; }
exit $failed
