#!/usr/bin/env bash
# Checks that every tracked C++ file (.cpp, .hpp) is laid out as .clang-format says, with
# Debian's clang-format-14; prints the places that are not and fails. Changes nothing; to lay a
# file out: clang-format-14 -i FILE.
# Usage: scripts/check-clang-format.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
format=${CLANG_FORMAT:-clang-format-14}
command -v "$format" >/dev/null || { echo "$format is not installed (package clang-format-14)" >&2; exit 1; }
cd "$top"
if git ls-files -z '*.cpp' '*.hpp' | xargs -0 "$format" --dry-run --Werror; then
  echo "clang-format: every file as .clang-format lays it out"
else
  echo "clang-format: the files above differ from .clang-format's layout" >&2
  exit 1
fi
