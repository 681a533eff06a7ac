# Cross build for 64-bit IBM Z Linux (s390x) with Debian's cross compiler (g++-s390x-linux-gnu):
# the one big-endian build, so that the byte order of the machine is tried by the whole suite.
# The programs it makes run here through user-mode QEMU (qemu-user), which finds the s390x C and
# C++ libraries under /usr/s390x-linux-gnu (libc6-dev-s390x-cross):
#   cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-linux-s390x.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(TORNEVIX_TARGET_ROOT /usr/s390x-linux-gnu)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH ${TORNEVIX_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(TORNEVIX_QEMU_S390X qemu-s390x REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TORNEVIX_QEMU_S390X} -L ${TORNEVIX_TARGET_ROOT})
