#!/usr/bin/env bash
# CI stage 5 of 5: both libFuzzer targets, each for SECONDS (default 60) from the committed corpus
# (scripts/fuzz.sh: Clang, AddressSanitizer + UndefinedBehaviorSanitizer, in build-fuzz/).
# Usage: scripts/ci-fuzz.sh [SECONDS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/fuzz.sh" "${1:-60}"
