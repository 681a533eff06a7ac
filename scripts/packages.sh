#!/usr/bin/env bash
# The Debian packages the tool's build and checks need: the one list, by what needs them.
#   bash scripts/packages.sh example   the compiler and CMake (scripts/run_example.sh)
#   bash scripts/packages.sh test      those and what the whole test suite needs (scripts/test.sh)
#   bash scripts/packages.sh web       those of `example` and the WebAssembly build with its page
#                                      (scripts/build-web.sh) and its Node check
#   bash scripts/packages.sh web-checks  those of `web` and the browser the page is checked in
#                                      (scripts/ci-web.sh)
#   bash scripts/packages.sh ci        all of these and what CI adds: cross builds, fuzzing, the
#                                      static checks (.ci/run)
# Packages already installed are left alone. Run as root, it installs the missing ones with
# apt-get (after apt-get update); otherwise it prints the one `sudo apt-get install` line that
# would, and fails. On a system without dpkg it checks nothing.
set -euo pipefail

# To build the tool.
example_packages=(g++ make cmake)

# The report page and the web page opened in a real browser, the web page driven in it.
browser_packages=(chromium chromium-driver python3-selenium)

# To build and run the whole test suite, beyond the above. A new check that needs a program
# adds its package here.
test_packages=(
  libgtest-dev libgmock-dev           # unit and black-box tests
  strace                              # faults injected into the tool's system calls
  libbenchmark-dev                    # the benchmarks, built by default
  python3                             # the exact reference of the example's results
  python3-yaml                        # the motor file read back as openMotor reads it
  groff-base                          # the man page rendering check
  g++-mingw-w64-x86-64-posix wine64   # the Windows package's check
  "${browser_packages[@]}"
  libreoffice-calc-nogui              # the table imported by a spreadsheet
)

# To build the WebAssembly tool and its page (scripts/build-web.sh), beyond `example`, and to run
# it under Node's WASI for its check.
web_packages=(
  clang-19 lld-19                                   # the compiler and linker for wasm32-wasi
  libc++-19-dev-wasm32 libc++abi-19-dev-wasm32      # the C++ library built for WASI
  libclang-rt-19-dev-wasm32 wasi-libc               # its builtins and C library
  python3                                           # the page put together in one file
  nodejs                                            # the tool run under Node's WASI
)

# For CI, beyond the above.
ci_packages=(
  g++-aarch64-linux-gnu libc6-dev-arm64-cross   # the ARM64 build
  g++-s390x-linux-gnu libc6-dev-s390x-cross     # the big-endian build
  qemu-user googletest                          # running them; GoogleTest built for them
  clang libclang-rt-14-dev                      # the fuzzer
  clang-tidy-14 clang-format-14                 # the static checks
)

case "${1:-}" in
  example) wanted=("${example_packages[@]}") ;;
  test) wanted=("${example_packages[@]}" "${test_packages[@]}") ;;
  web) wanted=("${example_packages[@]}" "${web_packages[@]}") ;;
  web-checks) wanted=("${example_packages[@]}" "${web_packages[@]}" "${browser_packages[@]}") ;;
  ci) wanted=("${example_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" "${ci_packages[@]}") ;;
  *)
    echo "usage: $0 example|test|web|web-checks|ci" >&2
    exit 2
    ;;
esac

command -v dpkg-query >/dev/null || exit 0

missing=()
for package in "${wanted[@]}"; do
  [ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null)" = "ii " ] || missing+=("$package")
done
[ "${#missing[@]}" = 0 ] && exit 0

if [ "$(id -u)" = 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "Some packages this needs are missing. Install them with:" >&2
  echo "sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
