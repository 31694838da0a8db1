#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit, headless and end-to-end
# tests (each end-to-end test starts its own Xvfb), the terminal tests (label term, each in
# tmux panes of its own), the same unit and headless tests under ASan+UBSan and under TSan,
# the Windows build with its tests under wine, the browser build with its tests under node and
# in Chromium, Firefox ESR and WebKit, short fuzzing runs, the formatting check, and
# the package: built as a packager builds it and validated, and (as root) installed into a
# fresh Debian root and played there. The presets build with warnings as errors.
# Every step runs, also after another one failed; the end is one summary of each step's passed
# and failed tests with the failed tests' names, and the exit is non-zero when anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)

# The steps so far: their names, passed and failed counts; the failed tests as "step: name".
step_names=()
step_passed=()
step_failed=()
failed_tests=()

# Starts a step; finish_step records it.
step() {
  current=$1
  passed=0
  failed=0
  printf '\n== %s (at %d s)\n' "$current" "$SECONDS"
}
finish_step() {
  step_names+=("$current")
  step_passed+=("$passed")
  step_failed+=("$failed")
}

# Runs a command that is one check of the step, passed or failed as a whole. Returns its
# status, so that what needs it can be left out.
check() {
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    return 0
  fi
  failed=$((failed + 1))
  failed_tests+=("$current: $name")
  return 1
}

# Runs ctest with the given arguments and counts its tests, naming the failed ones. A ctest that
# reports no count (it could not run) is a failure of its own.
run_ctest() {
  local log total failing
  log=$(mktemp)
  ctest "$@" --output-on-failure 2>&1 | tee "$log"
  total=$(grep -oE 'tests failed out of [0-9]+' "$log" | tail -n 1 | grep -oE '[0-9]+$')
  failing=$(grep -oE '[0-9]+ tests? failed out of' "$log" | tail -n 1 | grep -oE '^[0-9]+')
  if [ -z "$total" ] || [ -z "$failing" ]; then
    failed=$((failed + 1))
    failed_tests+=("$current: ctest $* gave no count")
  else
    passed=$((passed + total - failing))
    failed=$((failed + failing))
    # "The following tests FAILED:" then one "  <number> - <name> (<why>)" line each.
    while IFS= read -r name; do
      failed_tests+=("$current: $name")
    done < <(sed -n '/^The following tests FAILED:/,/^[^[:space:]]/ s/^[[:space:]]\+[0-9]\+ - \(.*\) ([^)]*)$/\1/p' "$log")
  fi
  rm -f "$log"
}

# Configures and builds preset (more build arguments after it); false when either fails.
build() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j "$jobs" "$@"
}

step "dependencies"
check "tools/install-deps.sh windows" tools/install-deps.sh windows
finish_step

step "includes keep to the floors"
check "tools/check-includes.py" python3 tools/check-includes.py
finish_step

step "format"
# The tracked sources, listed by git: an empty list (no git, or not a clone) is a failure, not a pass.
format_sources() {
  local files
  files=$(git ls-files '*.cpp' '*.h') && [ -n "$files" ] || { echo "format: no tracked sources listed" >&2; return 1; }
  printf '%s\n' "$files" | xargs clang-format --dry-run --Werror
}
check "clang-format" format_sources
finish_step

step "default build: unit, headless and end-to-end tests"
check "build" build default && run_ctest --test-dir build/default -j "$jobs"
finish_step

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
for preset in asan tsan; do
  step "$preset build: unit and headless tests"
  check "build" build "$preset" && run_ctest --test-dir "build/$preset" -j "$jobs" -L 'unit|headless'
  finish_step
done

# After the default build: its window_tests drive the Windows programs under wine.
step "windows build: unit and headless tests under wine, end-to-end tests of the .exe under wine, the zip"
if check "build" build windows; then
  run_ctest --test-dir build/windows -j "$jobs"
  check "zip" cmake --build --preset windows --target package
fi
finish_step

# The browser: emscripten and the three browsers from Debian (Chromium, Firefox ESR, WebKitGTK's
# MiniBrowser with its WebDriver), puppeteer-core from the npm registry into build/web-test (the
# web_test_tools test installs it; no browser is downloaded). The unit and headless tests run
# under node; the game suite and the page's tests in each browser (Chromium headless, the other
# two on an Xvfb of the tests' own).
step "web build: unit and headless tests under node, the game suite and the page in Chromium, Firefox and WebKit"
check "tools/install-deps.sh web-test" tools/install-deps.sh web-test && check "build" build web &&
  run_ctest --preset web
finish_step

if [ -d tests/fuzz ] && ls tests/fuzz/*.cpp >/dev/null 2>&1; then
  step "fuzzers, ${FUZZ_SECONDS:-60} s each"
  check "build" build fuzz && check "tools/run-fuzzers.sh" tools/run-fuzzers.sh "${FUZZ_SECONDS:-60}"
  finish_step
fi

# Without root only the package is built and validated.
if [ "$(id -u)" -eq 0 ]; then
  step "install test: the .deb in a fresh Debian 12 root"
  check "tools/install-test.sh" tools/install-test.sh
else
  step "package (the install test needs root: sudo tools/install-test.sh)"
  check "tools/package.sh" tools/package.sh
fi
finish_step

printf '\n== summary (at %d s)\n' "$SECONDS"
all_passed=0
all_failed=0
for i in "${!step_names[@]}"; do
  printf '%6d passed %6d failed  %s\n' "${step_passed[$i]}" "${step_failed[$i]}" "${step_names[$i]}"
  all_passed=$((all_passed + step_passed[i]))
  all_failed=$((all_failed + step_failed[i]))
done
if [ "${#failed_tests[@]}" -gt 0 ]; then
  echo "failed:"
  printf '  %s\n' "${failed_tests[@]}"
fi
echo "check: $all_passed passed, $all_failed failed"
[ "$all_failed" -eq 0 ]
