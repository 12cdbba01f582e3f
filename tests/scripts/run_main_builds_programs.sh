#!/usr/bin/env bash
# scripts/run-main.sh builds the programs and the Qt module and nothing of the tests: it names
# its targets, and no file that ninja needs to make them (sources, objects, libraries, tools)
# comes from tests/ or is a test, benchmark or fuzzer program or a fixture maker.
# Arguments: the source folder, the build folder (configured with the tests), ninja.
set -euo pipefail
source=$1 build=$2 ninja=${3:-ninja}

mapfile -t words < <(bash "$source/scripts/run-main.sh" --print-build)
targets=()
after_target=0
for w in "${words[@]}"; do
  case "$w" in
    --target) after_target=1 ;;
    -*) after_target=0 ;;
    *) [ "$after_target" = 1 ] && targets+=("$w") ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "FAIL: run-main.sh names no --target, so it builds everything, the tests among them: ${words[*]}"
  exit 1
fi
echo "run-main.sh builds: ${targets[*]}"

for t in "${targets[@]}"; do
  case "$t" in
    test_*|bench_*|fuzz_*|all) echo "FAIL: run-main.sh builds $t"; exit 1 ;;
  esac
  "$ninja" -C "$build" -t query "$t" >/dev/null || { echo "FAIL: no target $t in $build"; exit 1; }
done

# Every input of those targets, recursively, relative to the build or else the source folder.
inputs=$("$ninja" -C "$build" -t inputs "${targets[@]}" | sed -e "s|^$build/||" -e "s|^$source/||")
if ! grep -q 'app/main/Main.cpp$' <<<"$inputs"; then
  echo "FAIL: the programs' inputs do not hold app/main/Main.cpp; is this the list ninja gives?"
  exit 1
fi
offenders=$(grep -E '^tests/|(^|/)(test|bench|fuzz)_[^/]*$|fixture' <<<"$inputs" || true)
if [ -n "$offenders" ]; then
  echo "FAIL: run-main.sh would build parts of the tests:"
  head -n 40 <<<"$offenders"
  exit 1
fi
echo "ok: $(wc -l <<<"$inputs") inputs, none of the tests"
