#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and end-to-end tests on a
# release build, the unit tests again under the sanitizers, and each fuzzer for 60 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

fuzz_seconds=${PIPSNIP_FUZZ_SECONDS:-60}
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
stages_passed=0

echo "== release build and tests"
bash scripts/build.sh release
ctest --test-dir build/release --output-on-failure -j "$(nproc)"
stages_passed=$((stages_passed + 1))

echo "== sanitizer build and unit tests"
bash scripts/build.sh asan
ctest --test-dir build/asan --output-on-failure -j "$(nproc)" -L unit
stages_passed=$((stages_passed + 1))

echo "== fuzzers, ${fuzz_seconds} s each"
for fuzzer in build/asan/tests/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer"); name=${name#fuzz_}
  work=$(mktemp -d)
  seeds=tests/fuzz/corpus/$name
  mkdir -p "$seeds"
  echo "-- $name"
  options=$(awk -v n="$name" '$1 == n { $1 = ""; print }' tests/fuzz/options.txt)
  if ! "$fuzzer" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 $options \
       -artifact_prefix="$work/" "$work" "$seeds" > "$work/log" 2>&1; then
    tail -n 60 "$work/log"
    echo "fuzzer $name failed; crashing inputs are in $work"
    exit 1
  fi
  tail -n 1 "$work/log"
  rm -rf "$work"
  stages_passed=$((stages_passed + 1))
done

echo "test stages: ${stages_passed} passed, 0 failed"
