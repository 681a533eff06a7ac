#!/usr/bin/env bash
# Runs clang-tidy (Debian's clang-tidy-14, the checks of .clang-tidy) over every source file of
# src/ with the compile commands of a build made for it: build-tidy/ for this system's files and,
# where MinGW is installed, build-tidy-windows/ for src/platform/windows*.cpp and src/cli/windows_entry.cpp (Clang then reads it
# as MinGW's compiler would, with MinGW's C++ library headers). The WebAssembly build's files
# (src/platform/wasi*.cpp, src/cli/wasi_entry.cpp) are read with this system's flags, as their
# POSIX calls are this system's too: clang-tidy-14 cannot read the WASI C++ library's headers
# (libc++ 19), so src/platform/wasi_library_additions.hpp, which only that build includes, is
# not checked. Fails on any finding.
# Usage: scripts/check-clang-tidy.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
tidy=${CLANG_TIDY:-clang-tidy-14}
command -v "$tidy" >/dev/null || { echo "$tidy is not installed (package clang-tidy-14)" >&2; exit 1; }
cd "$top"

log=$(mktemp "${TMPDIR:-/tmp}/tornevix-tidy-XXXXXX")
trap 'rm -f "$log"' EXIT
status=0

native=$top/build-tidy
cmake -S "$top" -B "$native" -DTORNEVIX_TESTS=OFF -DTORNEVIX_BENCH=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
git ls-files 'src/*.cpp' | grep -v -E '^src/(platform/windows[a-z_]*|cli/windows_entry)\.cpp$' |
  xargs -P "$jobs" -n 1 "$tidy" -p "$native" --quiet >>"$log" 2>&1 || status=1

mingw_cxx=$(command -v x86_64-w64-mingw32-g++-posix || true)
if [ -n "$mingw_cxx" ]; then
  windows=$top/build-tidy-windows
  cmake -S "$top" -B "$windows" -DTORNEVIX_TESTS=OFF -DTORNEVIX_BENCH=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DCMAKE_CXX_USE_RESPONSE_FILE_FOR_INCLUDES=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-windows-x86_64.cmake" >/dev/null
  # MinGW's own C++ library headers, in the order its compiler searches them.
  extra=(--extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-nostdinc++)
  while read -r directory; do
    extra+=("--extra-arg=-isystem$directory")
  done < <("$mingw_cxx" -E -x c++ -v /dev/null 2>&1 | sed -n '/#include <...> search starts here:/,/End of search list/p' |
           grep '/include/c++' | sed 's/^ *//')
  git ls-files 'src/platform/windows*.cpp' 'src/cli/windows_entry.cpp' |
    xargs -P "$jobs" -n 1 "$tidy" -p "$windows" --quiet "${extra[@]}" >>"$log" 2>&1 || status=1
else
  echo "MinGW is not installed: src/platform/windows.cpp is not checked" >&2
fi

# clang-tidy's summary lines ("N warnings generated") are left out; what remains is a finding.
grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter' "$log" || true
if [ "$status" != 0 ]; then
  echo "clang-tidy: findings above" >&2
  exit 1
fi
echo "clang-tidy: no findings"
