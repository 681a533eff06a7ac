# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix, the
# variant with POSIX threads). Everything is linked statically, so the programs need no DLLs
# beside them; they run here through Wine (wine64), with a Wine prefix of their own in the build
# directory:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-windows-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(TORNEVIX_WINE64 NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
find_program(TORNEVIX_ENV env REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TORNEVIX_ENV} WINEDEBUG=-all WINEPREFIX=${CMAKE_BINARY_DIR}/wine
    ${TORNEVIX_WINE64})
