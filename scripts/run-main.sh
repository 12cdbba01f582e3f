#!/usr/bin/env bash
# Installs what the programs need when missing, builds the three programs and the Qt module
# (nothing of the tests) into build/release, where the test command later builds the rest, and
# runs the heart edition on a picture (the shipped sample unless one is given). Without a
# display it runs on the headless backend.
#   run-main.sh --print-build   prints the build command, a word a line, and stops (a test
#                               checks that it builds nothing of the tests)
set -euo pipefail
cd "$(dirname "$0")/.."
build=(bash scripts/build.sh release --target pipsnip-heart pipsnip-clover pipsnip-spade pipsnip_qt_module)
if [ "${1:-}" = --print-build ]; then
  printf '%s\n' "${build[@]}"
  exit 0
fi
bash scripts/setup.sh programs
"${build[@]}"
picture=${1:-samples/harbour.jpg}
exec build/release/app/pipsnip-heart "$picture"
