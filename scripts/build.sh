#!/usr/bin/env bash
# Configures and builds one flavour into build/<flavour>:
#   release  g++, warnings as errors
#   asan     clang, AddressSanitizer + LeakSanitizer + UBSan, with the libFuzzer targets
# Arguments after the flavour go to `cmake --build` (e.g. --target pipsnip-heart).
# PIPSNIP_TESTS=ON|OFF|AUTO: whether the folder has the tests; AUTO (the default) has them
# when the tests' packages are installed, ON stops with an error when it is not.
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
shift || true
jobs=${PIPSNIP_JOBS:-$(nproc)}
tests=${PIPSNIP_TESTS:-AUTO}
# One compiler cache for every checkout of the project: paths below the checkout are hashed
# relative to it, so a second clone or worktree reuses the objects of the first.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
case "$flavour" in
  release)
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIPSNIP_WERROR=ON \
      -DPIPSNIP_TESTS="$tests" "${launcher[@]}" >/dev/null ;;
  asan)
    cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_C_FLAGS=-O1 \
      -DPIPSNIP_SANITIZE=ON -DPIPSNIP_FUZZ=ON -DPIPSNIP_BENCH=OFF -DPIPSNIP_TESTS="$tests" "${launcher[@]}" >/dev/null ;;
  *) echo "unknown build flavour: $flavour" >&2; exit 2 ;;
esac
cmake --build "build/$flavour" -j "$jobs" "$@"
