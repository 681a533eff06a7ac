#!/usr/bin/env bash
# Checks the include graph of src/ against the rooms of src/rooms.txt: each `#include "room/..."`
# (or <room/...>) line of a file in src/<room>/ names its own room or one the list lets it see;
# an include by a path of its own (no room, "./", "../") is refused, as it would pass by the
# rooms' include roots; so is a file outside the rooms. Other <...> includes (the system's) are
# not looked at. Prints each include that breaks the list and fails; changes nothing. The build
# holds the same list (an include of a room not seen finds no file): this check also covers a
# header no source of its room includes, and says in words what is wrong.
# Usage: scripts/check-include-graph.sh [TOP]   (TOP: the checkout to check; default this one)
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
rooms=$top/src/rooms.txt
[ -f "$rooms" ] || { echo "no list of rooms: $rooms" >&2; exit 1; }
cd "$top"
mapfile -d '' sources < <(find src -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) -print0 | sort -z)
[ "${#sources[@]}" -gt 0 ] || { echo "no sources under $top/src" >&2; exit 1; }

awk '
  FNR == NR {  # src/rooms.txt: "room: seen seen ..."
    if ($0 ~ /^[a-z_]+:/) {
      sub(/:/, " ")
      room = $1
      known[room] = 1
      sees[room, room] = 1
      list[room] = room
      for (i = 2; i <= NF; i++) { sees[room, $i] = 1; list[room] = list[room] ", " $i }
    }
    next
  }
  FNR == 1 {
    split(FILENAME, part, "/")
    room = part[2]
    files++
    if (!(room in known)) {
      printf "%s: in no room of src/rooms.txt\n", FILENAME
      wrong++
    }
  }
  /^[ \t]*#[ \t]*include[ \t]*["<]/ {
    line = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
    quoted = substr(line, 1, 1) == "\""
    name = substr(line, 2)
    sub(/[">].*$/, "", name)
    first = name
    if (index(first, "/") > 0) first = substr(first, 1, index(first, "/") - 1)
    else first = ""
    if (first in known) {
      includes++
      if (!((room, first) in sees)) {
        printf "%s:%d: includes %s, but %s may include only %s\n", FILENAME, FNR, name, room, list[room]
        wrong++
      }
    } else if (quoted) {
      printf "%s:%d: includes \"%s\", which names no room: write it as \"room/file\"\n", FILENAME, FNR, name
      wrong++
    }
  }
  END {
    if (wrong > 0) {
      printf "include graph: %d include(s) or file(s) above break the rooms of src/rooms.txt\n", wrong > "/dev/stderr"
      exit 1
    }
    printf "include graph: %d includes of rooms in %d files, each of its own room or one it may see\n", includes, files
  }
' "$rooms" "${sources[@]}"
