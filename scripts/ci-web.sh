#!/usr/bin/env bash
# CI's web stage: builds the WebAssembly tool and its page (scripts/build-web.sh: build-web/), then
# runs the web checks, `ctest -L web`: the WebAssembly build under Node's WASI against the native
# tool byte for byte, and the page in headless Chromium. Those checks compare with the native
# build in build/ (its tool and number dump programs): build/ is configured here when it is
# missing (as scripts/test.sh configures it) and those programs brought up to date. A web check
# that is skipped (no Node, Chromium, chromedriver or Selenium) fails this stage, which is there
# to run them. The packages come first (scripts/packages.sh: as root; otherwise it says how).
# Usage: scripts/ci-web.sh   (JOBS: the builds' parallel jobs, by default the cores)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
bash "$top/scripts/packages.sh" web-checks
JOBS=$jobs bash "$top/scripts/build-web.sh"
cmake -S "$top" -B "$top/build" -DTORNEVIX_TESTS=ON >/dev/null
cmake --build "$top/build" -j "$jobs" --target tornevix number_text_dump float_text_reading_dump
log=$(mktemp "${TMPDIR:-/tmp}/tornevix-ci-web-XXXXXX")
trap 'rm -f "$log"' EXIT
ctest --test-dir "$top/build" -L web --no-tests=error --output-on-failure | tee "$log"
if grep -q '(Skipped)' "$log"; then
  echo "ci-web: a web check was skipped (see above): CI must run both" >&2
  exit 1
fi
