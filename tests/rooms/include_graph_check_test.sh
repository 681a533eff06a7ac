#!/usr/bin/env bash
# scripts/check-include-graph.sh on small trees of sources laid out as src/ is, with the real list
# of rooms: one whose includes all run downward passes, and each way of breaking the rooms fails
# naming the file, the line and the include.
# Usage: include_graph_check_test.sh TOP WORK
set -euo pipefail
top=$1 work=$2
check=$top/scripts/check-include-graph.sh
failures=0

tree() {  # a fresh tree with the real list and sources that keep to it
  rm -rf "$work" && mkdir -p "$work/src/reading" "$work/src/table" "$work/src/numbers"
  cp "$top/src/rooms.txt" "$work/src/rooms.txt"
  printf '#include "reading/b.hpp"\n#include "numbers/c.hpp"\n#include <vector>\n' >"$work/src/reading/a.cpp"
  printf '#pragma once\n#include <string>\n' >"$work/src/reading/b.hpp"
  printf '#pragma once\n' >"$work/src/numbers/c.hpp"
  printf '#include "table/t.hpp"\n  #  include "reading/b.hpp"\n' >"$work/src/table/t.cpp"
  printf '#pragma once\n' >"$work/src/table/t.hpp"
}

passes() {  # WHAT
  if ! output=$(bash "$check" "$work" 2>&1); then
    echo "FAIL: $1: the check refused it:"; echo "$output"; failures=$((failures + 1))
  fi
}

refuses() {  # WHAT EXPECTED-TEXT
  if output=$(bash "$check" "$work" 2>&1); then
    echo "FAIL: $1: the check passed it"; failures=$((failures + 1))
  elif ! grep -qF -- "$2" <<<"$output"; then
    echo "FAIL: $1: no \"$2\" in:"; echo "$output"; failures=$((failures + 1))
  fi
}

tree
passes "includes of the own room and of rooms below"

tree
printf '#include "reading/b.hpp"\n#include "table/t.hpp"\n' >"$work/src/reading/up.cpp"
refuses "an include of a room above" "src/reading/up.cpp:2: includes table/t.hpp, but reading may include only reading, numbers, platform"

tree
printf '#pragma once\n#include <table/t.hpp>\n' >"$work/src/numbers/up.hpp"
refuses "an include of a room above between <>, in a header no source includes" "src/numbers/up.hpp:2: includes table/t.hpp"

tree
mkdir -p "$work/src/classic" && printf '#include "table/t.hpp"\n' >"$work/src/classic/beside.cpp"
refuses "an include of a room beside" "src/classic/beside.cpp:1: includes table/t.hpp, but classic may include only classic, reading, numbers, platform"

tree
mkdir -p "$work/src/reading/lines" && printf '#include "table/t.hpp"\n' >"$work/src/reading/lines/deep.cpp"
refuses "an include of a room above from a sub-folder of a room" "src/reading/lines/deep.cpp:1: includes table/t.hpp"

tree
printf '#include "../table/t.hpp"\n' >"$work/src/reading/around.cpp"
refuses "an include by a path around the include roots" "src/reading/around.cpp:1: includes \"../table/t.hpp\", which names no room"

tree
printf '#include "b.hpp"\n' >"$work/src/reading/near.cpp"
refuses "an include without its room" "src/reading/near.cpp:1: includes \"b.hpp\", which names no room"

tree
mkdir -p "$work/src/extras" && printf '#include "reading/b.hpp"\n' >"$work/src/extras/x.cpp"
refuses "a file in no room" "src/extras/x.cpp: in no room of src/rooms.txt"

rm -rf "$work"
[ "$failures" = 0 ] && echo "include graph check: every broken tree refused, the sound one passed"
[ "$failures" = 0 ]
