#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit, headless and end-to-end
# tests (each end-to-end test starts its own Xvfb), the terminal tests (label term, each in
# tmux panes of its own), the same unit and headless tests under ASan+UBSan and under TSan,
# the Windows build with its tests under wine, the browser build with its tests under node and
# in Chromium, Firefox ESR and WebKit, short fuzzing runs, the formatting check, and
# the package: built as a packager builds it and validated, and (as root) installed into a
# fresh Debian root and played there. Exits non-zero on any failure. The presets build with
# warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh windows

jobs=$(nproc)
step() { printf '\n== %s (at %d s)\n' "$*" "$SECONDS"; }

# Runs ctest with the given arguments and adds its test count to passed (ctest fails the
# script on any failure, so every counted test passed).
passed=0
run_ctest() {
  local log
  log=$(mktemp)
  ctest "$@" --output-on-failure 2>&1 | tee "$log"
  passed=$((passed + $(grep -oE 'tests failed out of [0-9]+' "$log" | grep -oE '[0-9]+$' || echo 0)))
  rm -f "$log"
}

step "includes keep to the floors"
python3 tools/check-includes.py

step "format"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

step "default build: unit, headless and end-to-end tests"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
run_ctest --test-dir build/default -j "$jobs"

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
for preset in asan tsan; do
  step "$preset build: unit and headless tests"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  run_ctest --test-dir "build/$preset" -j "$jobs" -L 'unit|headless'
done

# After the default build: its window_tests drive the Windows programs under wine.
step "windows build: unit and headless tests under wine, end-to-end tests of the .exe under wine, the zip"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
run_ctest --test-dir build/windows -j "$jobs"
cmake --build --preset windows --target package

# The browser: emscripten and the three browsers from Debian (Chromium, Firefox ESR, WebKitGTK's
# MiniBrowser with its WebDriver), puppeteer-core from the npm registry into build/web-test (the
# web_test_tools test installs it; no browser is downloaded). The unit and headless tests run
# under node; the game suite and the page's tests in each browser (Chromium headless, the other
# two on an Xvfb of the tests' own).
step "web build: unit and headless tests under node, the game suite and the page in Chromium, Firefox and WebKit"
tools/install-deps.sh web-test
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
run_ctest --preset web

if [ -d tests/fuzz ] && ls tests/fuzz/*.cpp >/dev/null 2>&1; then
  step "fuzzers, ${FUZZ_SECONDS:-60} s each"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  tools/run-fuzzers.sh "${FUZZ_SECONDS:-60}"
fi

# The install test counts as one test; without root only the package is built and validated.
if [ "$(id -u)" -eq 0 ]; then
  step "install test: the .deb in a fresh Debian 12 root"
  tools/install-test.sh
else
  step "package (the install test needs root: sudo tools/install-test.sh)"
  tools/package.sh
fi
passed=$((passed + 1))

step "all tests passed"
echo "check: $passed passed, 0 failed"
