#!/usr/bin/env bash
# Builds the WebAssembly tool and its page: build-web/tornevix.wasm (the file mode for WASI, on one
# thread; it runs under Node's WASI) and build-web/tornevix.html, one file with the wasm inside
# that opens from disk in a browser and runs the file mode there (see README, "Without a
# terminal"). Needs Clang 19 with its WASI C++ library and wasi-libc, and Python to put the page
# together (scripts/packages.sh web installs them as root, or says how). Nothing is fetched: the
# WASI shim the page uses is in web/vendor/.
# Usage: scripts/build-web.sh   (JOBS: the build's parallel jobs, by default the cores)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/packages.sh" web
build="$top/build-web"
# The same optimisation as the default build, without debug information: a smaller page.
cmake -S "$top" -B "$build" -DTORNEVIX_TESTS=OFF -DTORNEVIX_BENCH=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-wasm32-wasi.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target tornevix number_text_dump float_text_reading_dump
version=$(sed -n 's/^project(tornevix VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
python3 "$top/web/assemble.py" "$version" "$build/tornevix.wasm" "$build/tornevix.html"
echo "built $build/tornevix.wasm ($(stat -c %s "$build/tornevix.wasm") bytes) and $build/tornevix.html ($(stat -c %s "$build/tornevix.html") bytes)"
