#!/usr/bin/env bash
# Builds the tool for another platform with a cross compiler and runs it there through RUNNER
# (Wine for Windows, user-mode QEMU for ARM): its results file, console text and exit status,
# and the number texts of a sample of values, must equal this build's byte for byte.
# Usage: same_bytes.sh CROSS_CXX RUNNER PLATFORM_SOURCE SOURCE_DIR WORK_DIR NATIVE_DUMP
set -euo pipefail
cxx=$1 runner=$2 platform=$3 top=$4 work=$5 native_dump=$6
rm -rf "$work" && mkdir -p "$work"
export WINEDEBUG=-all WINEPREFIX="$work/prefix"
flags=(-std=c++20 -O2 -ffp-contract=off -static -I"$top/src")
library=("$top"/src/extraction/*.cpp "$top"/src/conventions/*.cpp "$top/src/platform/$platform")
"$cxx" "${flags[@]}" "$top/src/main.cpp" "${library[@]}" -o "$work/tornevix.exe"
"$cxx" "${flags[@]}" "$top/tests/platforms/number_text_dump.cpp" "${library[@]}" -o "$work/dump.exe"

failed=0
check() { if [ "$2" != "$3" ]; then echo "DIFFERS: $1"; failed=1; else echo "same: $1"; fi; }

mkdir "$work/example"
cp "$top/examples/PRINT.TXT" "$work/example/"
(cd "$work/example" && "$runner" "$work/tornevix.exe" > console.txt; echo $? > status.txt)
cmp -s "$work/example/TORNEVIX.TXT" "$top/examples/TORNEVIX.TXT" && echo "same: example results file" \
  || { echo "DIFFERS: example results file"; failed=1; }
check "example exit status" "$(cat "$work/example/status.txt")" 0
check "example console" "$(tr -d '\r' < "$work/example/console.txt")" \
  "$(printf 'Tornevix team    info@tornevix.example\n\n\nExtracting data...\n\n\nDONE')"

mkdir "$work/missing"
(cd "$work/missing" && "$runner" "$work/tornevix.exe" > console.txt; echo $? > status.txt) || true
check "missing print-out exit status" "$(cat "$work/missing/status.txt")" 53
check "missing print-out console" "$(tr -d '\r' < "$work/missing/console.txt")" \
  "$(printf 'Tornevix team    info@tornevix.example\n\n\nExtracting data...\n\n\n\nError 53  at pgm-ctr: 110 ')"

# Standard output on Windows turns each line end into CR LF; the texts themselves must not differ.
"$runner" "$work/dump.exe" | tr -d '\r' > "$work/other_dump.txt"
"$native_dump" > "$work/native_dump.txt"
cmp -s "$work/other_dump.txt" "$work/native_dump.txt" \
  && echo "same: number texts of $(wc -l < "$work/native_dump.txt") values" \
  || { echo "DIFFERS: number texts"; failed=1; }
exit $failed
