#!/usr/bin/env bash
# Builds everything twice, with AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/,
# scripts/ci-sanitize.sh) and as a Release build (build/, scripts/ci-release.sh), and runs the
# whole test suite on both. The Release build, whose executable is build/tornevix, comes last.
# The packages it needs are installed first (scripts/packages.sh: as root; otherwise it says how).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/packages.sh" test
bash "$top/scripts/ci-sanitize.sh"
bash "$top/scripts/ci-release.sh"
