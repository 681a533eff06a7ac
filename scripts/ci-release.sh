#!/usr/bin/env bash
# CI stage 2 of 5: a Release build (-O3) of every target in build/ (the tool, the test suite,
# the benchmarks, the cross-checks of the number conversions) and the whole test suite on it.
# build/tornevix is the tool the README's users build and install; the cross stage compares the
# other platforms' tools against it.
# Usage: scripts/ci-release.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DTORNEVIX_TESTS=ON -DTORNEVIX_BENCH=ON >/dev/null
cmake --build "$top/build" -j "$jobs"
ctest --test-dir "$top/build" --output-on-failure -j "$jobs"
