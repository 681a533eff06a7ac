#!/usr/bin/env bash
# CI stage 3 of 5: everything but the benchmarks built with AddressSanitizer and
# UndefinedBehaviorSanitizer (and the tool's precondition checks) in build-asan/, and the whole
# test suite on it. It keeps line tables only (enough for the reports' stack traces) at -O1: it
# compiles in about two thirds of the time of -O2 -g.
# Usage: scripts/ci-sanitize.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
cmake -S "$top" -B "$top/build-asan" -DTORNEVIX_SANITIZE=ON -DTORNEVIX_TESTS=ON -DTORNEVIX_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" >/dev/null
cmake --build "$top/build-asan" -j "$jobs"
ctest --test-dir "$top/build-asan" --output-on-failure -j "$jobs"
