#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for SECONDS each (default 60), one after another,
# each on its corpus under build/fuzz/corpus/<target> (kept between runs, so later runs go on
# from what earlier ones found). Builds nothing: build the fuzz preset first
#   cmake --preset fuzz && cmake --build --preset fuzz
# Prints each target's executions and coverage; a crashing input is saved under
# build/fuzz/findings/ and the script exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build=build/fuzz
targets=()
for source in tests/fuzz/*_fuzz.cpp; do
  targets+=("$(basename "$source" .cpp)")
done

failed=0
for target in "${targets[@]}"; do
  binary="$build/tests/fuzz/$target"
  if [ ! -x "$binary" ]; then
    echo "$target: $binary is missing; build the fuzz preset first" >&2
    exit 2
  fi
  corpus="$build/corpus/$target"
  findings="$build/findings"
  log="$build/$target.log"
  mkdir -p "$corpus" "$findings"
  echo "== $target, ${seconds} s"
  status=0
  "$binary" "$corpus" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" >"$log" 2>&1 || status=$?
  # The last status line reads "#<executions> DONE cov: <edges> ft: <features> corp: ...".
  summary=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  executions=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
  coverage=$(sed -nE 's/.* cov: ([0-9]+) ft: ([0-9]+).*/\1 edges, \2 features/p' <<<"$summary")
  echo "$target: ${executions:-?} executions, coverage ${coverage:-?}, corpus $(ls "$corpus" | wc -l) inputs"
  if [ "$status" -ne 0 ]; then
    echo "$target: FINDING (exit $status); log $log" >&2
    grep -E 'ERROR|invariant|after |SUMMARY|Test unit written' "$log" | head -n 20 >&2 || true
    failed=1
  fi
done
exit "$failed"
