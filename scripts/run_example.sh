#!/usr/bin/env bash
# Builds the tool and runs it on the example print-out in a scratch directory, which it keeps.
# Needs only a C++ compiler and CMake (scripts/packages.sh installs them as root, or says how).
# The build, of the tool alone, is in build-example/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/packages.sh" example
build="$top/build-example"
cmake -S "$top" -B "$build" -DTORNEVIX_TESTS=OFF -DTORNEVIX_BENCH=OFF >/dev/null
cmake --build "$build" --target tornevix -j "$(nproc)" >/dev/null
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tornevix-example-XXXXXX")
cp "$top/examples/PRINT.TXT" "$scratch/PRINT.TXT"
(cd "$scratch" && "$build/tornevix")
echo
echo "Results file: $scratch/TORNEVIX.TXT"
