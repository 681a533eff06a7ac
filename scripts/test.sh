#!/usr/bin/env bash
# Builds everything twice, plainly and with AddressSanitizer + UndefinedBehaviorSanitizer, and
# runs the whole test suite on both. The plain build (build/, with build/tornevix) comes last.
# The packages it needs are installed first (scripts/packages.sh: as root; otherwise it says how).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/packages.sh" test
jobs=$(nproc)
# The sanitized build keeps line tables only (enough for the reports' stack traces) at -O1: it
# compiles in about two thirds of the time of -O2 -g.
cmake -S "$top" -B "$top/build-asan" -DTORNEVIX_SANITIZE=ON -DTORNEVIX_TESTS=ON -DTORNEVIX_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" >/dev/null
cmake --build "$top/build-asan" -j "$jobs"
ctest --test-dir "$top/build-asan" --output-on-failure -j "$jobs"
cmake -S "$top" -B "$top/build" -DTORNEVIX_TESTS=ON >/dev/null
cmake --build "$top/build" -j "$jobs"
ctest --test-dir "$top/build" --output-on-failure -j "$jobs"
