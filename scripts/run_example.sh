#!/usr/bin/env bash
# Builds the tool and runs it on the example print-outs in a scratch directory, which it keeps: the
# classic run on examples/PRINT.TXT, then the file mode on the folder examples/runs/.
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
cp -R "$top/examples/runs" "$scratch/runs"
echo "\$ tornevix        # the classic run: PRINT.TXT to TORNEVIX.TXT"
(cd "$scratch" && "$build/tornevix")
echo
echo "Results file: $scratch/TORNEVIX.TXT"
echo
echo "\$ tornevix -o runs.tsv runs/        # the file mode: every print-out of the folder, one table"
(cd "$scratch" && "$build/tornevix" -o runs.tsv runs/)
echo "\$ cut -f 1-4 runs.tsv"
cut -f 1-4 "$scratch/runs.tsv"
echo
echo "\$ tornevix --columns=motor runs/        # the values a motor design program asks for"
(cd "$scratch" && "$build/tornevix" --columns=motor runs/)
echo
echo "Table: $scratch/runs.tsv (tornevix --help tells the rest)"
