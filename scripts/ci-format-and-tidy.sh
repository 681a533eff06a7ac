#!/usr/bin/env bash
# CI stage 1 of 5, the static checks: every C++ file laid out as .clang-format says
# (check-clang-format.sh), every include of src/ in keeping with the rooms of src/rooms.txt
# (check-include-graph.sh), and clang-tidy-14 over src/ (check-clang-tidy.sh, the slow one, last).
# Usage: scripts/ci-format-and-tidy.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/check-clang-format.sh"
bash "$top/scripts/check-include-graph.sh"
bash "$top/scripts/check-clang-tidy.sh"
