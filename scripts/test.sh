#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and end-to-end tests on a
# release build, the unit tests again under the sanitizers, and each fuzzer for 60 seconds
# (PIPSNIP_FUZZ_SECONDS), two at a time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh tests
# The build folders must have the tests: a missing GoogleTest is an error, not an empty run.
export PIPSNIP_TESTS=ON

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

# Two fuzzers at a time, each for its full time: each is one process, and two share the
# machine's cores without slowing each other much.
fuzz_parallel=${PIPSNIP_FUZZ_PARALLEL:-2}
echo "== fuzzers, ${fuzz_seconds} s each, ${fuzz_parallel} at a time"
declare -A fuzz_name=() fuzz_work=()
fuzz_failed=0

run_fuzzer() {
  local fuzzer=$1 name=$2 work=$3
  local seeds=tests/fuzz/corpus/$name options
  mkdir -p "$seeds"
  options=$(awk -v n="$name" '$1 == n { $1 = ""; print }' tests/fuzz/options.txt)
  "$fuzzer" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 $options \
    -artifact_prefix="$work/" "$work" "$seeds" > "$work/log" 2>&1
}

# Waits for one running fuzzer and reports it; a failure keeps its folder with the crashing inputs.
finish_fuzzer() {
  local pid status name work
  if wait -n -p pid; then status=0; else status=$?; fi
  name=${fuzz_name[$pid]} work=${fuzz_work[$pid]}
  unset "fuzz_name[$pid]" "fuzz_work[$pid]"
  if [ "$status" -ne 0 ]; then
    echo "-- $name"
    tail -n 60 "$work/log"
    echo "fuzzer $name failed; crashing inputs are in $work"
    fuzz_failed=$((fuzz_failed + 1))
  else
    echo "-- $name: $(tail -n 1 "$work/log")"
    rm -rf "$work"
    stages_passed=$((stages_passed + 1))
  fi
}

for fuzzer in build/asan/tests/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  while [ ${#fuzz_name[@]} -ge "$fuzz_parallel" ]; do finish_fuzzer; done
  [ "$fuzz_failed" -eq 0 ] || break
  name=$(basename "$fuzzer"); name=${name#fuzz_}
  work=$(mktemp -d)
  run_fuzzer "$fuzzer" "$name" "$work" &
  fuzz_name[$!]=$name fuzz_work[$!]=$work
done
while [ ${#fuzz_name[@]} -gt 0 ]; do finish_fuzzer; done
if [ "$fuzz_failed" -gt 0 ]; then
  echo "test stages: ${stages_passed} passed, ${fuzz_failed} failed"
  exit 1
fi

echo "test stages: ${stages_passed} passed, 0 failed"
