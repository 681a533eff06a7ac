#!/usr/bin/env bash
# Builds the tool and runs it on the example print-out in a scratch directory, which it keeps.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$top" -B "$top/build" >/dev/null
cmake --build "$top/build" --target tornevix -j "$(nproc)" >/dev/null
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tornevix-example-XXXXXX")
cp "$top/examples/PRINT.TXT" "$scratch/PRINT.TXT"
(cd "$scratch" && "$top/build/tornevix")
echo
echo "Results file: $scratch/TORNEVIX.TXT"
