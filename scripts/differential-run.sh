#!/usr/bin/env bash
# Runs two builds of the tool on the same print-outs (the examples, the test fixtures, those of
# the folders given, generated sweeps and a few hundred mutated print-outs) with several option
# sets, from a file, through a pipe and as the classic run, and compares every byte they give:
# tables, pages, motor files, messages, exit status, TORNEVIX.TXT and its console text. Prints the
# figures and each difference; fails when there is one. See scripts/differential_run.py for the
# options (--mutated N, --seed S, --keep DIR, --jobs N).
# Usage: scripts/differential-run.sh [OPTIONS] OLD NEW [FOLDER...]
#   for example, against the main branch's build:
#   git worktree add /tmp/main-build main && cmake -S /tmp/main-build -B /tmp/main-build/build \
#     -DTORNEVIX_TESTS=OFF && cmake --build /tmp/main-build/build --target tornevix
#   scripts/differential-run.sh /tmp/main-build/build/tornevix build/tornevix
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
exec python3 "$top/scripts/differential_run.py" "$@"
