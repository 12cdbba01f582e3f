#!/usr/bin/env bash
# Start-up to the first frame on screen, under a private Xvfb: the toolkit demo (an application
# with a framed form and a disc-cut child, composed by the toolkit and shown through the Qt
# backend) against a bare Qt window program of the same size, run alternately in the same
# session. Each program prints the wall-clock time once its first frame has reached the X
# server; the time is taken from just before it was started.
#   bash tests/bench/bench_startup.sh [build folder] [runs]
set -euo pipefail
build=${1:-build/release}
runs=${2:-15}
demo=$build/bin/toolkitdemo
bare=$build/tests/e2e/bareqtwindow
[ -x "$demo" ] && [ -x "$bare" ] || { echo "build toolkitdemo and bareqtwindow into $build first" >&2; exit 2; }

tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true; rm -rf "$tmp"' EXIT
for ((i = 0; i < 100; i++)); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$tmp/display")" PIPSNIP_BACKEND=qt QT_QPA_PLATFORM=xcb

measure() {
  local start end
  start=$(date +%s%N)
  end=$("$@" 2>/dev/null | tail -n 1)
  echo $(( (end - start) / 1000 ))
}

"$demo" first-frame >/dev/null 2>&1 || true  # warm the caches once for both
for ((i = 0; i < runs; i++)); do
  measure "$demo" first-frame >>"$tmp/demo"
  measure "$bare" >>"$tmp/bare"
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
d=$(median "$tmp/demo")
b=$(median "$tmp/bare")
echo "start-up to first frame, median of $runs runs:"
echo "  toolkit demo      ${d} us"
echo "  bare Qt window    ${b} us"
awk -v d="$d" -v b="$b" 'BEGIN { printf "  demo / bare       %.2f\n", d / b }'
