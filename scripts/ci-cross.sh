#!/usr/bin/env bash
# CI stage 4 of 5: the ARM64, s390x and Windows builds, their test suites under QEMU and Wine, and
# the same bytes from all four tools (ci/cross-check). The native tool compared against is the
# Release build of stage 2 (build/, brought up to date) when there is one with its tests (they
# hold the number texts' sample); else ci/cross-check builds its own.
# Usage: scripts/ci-cross.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if grep -qs "^TORNEVIX_TESTS:BOOL=ON$" "$top/build/CMakeCache.txt"; then
  bash "$top/ci/cross-check" --native-build "$top/build"
else
  bash "$top/ci/cross-check"
fi
