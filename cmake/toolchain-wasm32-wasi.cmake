# WebAssembly build of the file mode for WASI (wasm32-wasi) with Debian's Clang 19 (clang-19,
# lld-19), its WASI C++ library (libc++-19-dev-wasm32, libc++abi-19-dev-wasm32), its builtins
# (libclang-rt-19-dev-wasm32) and wasi-libc. It makes tornevix.wasm, which runs under Node's WASI
# and, through a WASI shim, in a web page (scripts/build-web.sh builds both):
#   cmake -S . -B build-web -DTORNEVIX_TESTS=OFF -DTORNEVIX_BENCH=OFF \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-wasm32-wasi.cmake
#
# The WASI C++ library has no threads and no exception support (its libc++abi has no
# __cxa_throw and there is no unwinder): the build runs on one thread, and the top CMakeLists.txt
# chooses the WASI files of src/platform/ and src/cli/ for it.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(TORNEVIX_WASI ON)

set(TORNEVIX_WASI_TARGET wasm32-wasi)
set(TORNEVIX_WASI_SYSROOT /usr)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET ${TORNEVIX_WASI_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${TORNEVIX_WASI_TARGET})
set(CMAKE_SYSROOT ${TORNEVIX_WASI_SYSROOT})
set(CMAKE_EXECUTABLE_SUFFIX .wasm)

# Everything is found in the WASI sysroot, nothing of this machine's own libraries.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Node runs the module for the checks (tests/web/node_check.mjs).
find_program(TORNEVIX_NODE node)
