#!/usr/bin/env bash
# Whole processes, start to exit, headless: the heart edition doing its job on a JPEG against
# the least any stamper must do, the codec floor: decoding only the middle square (djpeg -crop,
# to a PPM) and encoding it at the save settings (cjpeg), two processes whose times add. On a
# 400x300, a 1600x1200 and a 6000x4000 baseline JPEG and a progressive 3840x2400 one; the runs
# alternate in one session; medians of CPU time (user and system), wall time and peak memory,
# from the kernel's accounting of each child (getrusage), and the median of the rounds' own
# ratios. Prints the floor commands it used, so that anyone can rerun them.
#   bash tests/bench/bench_floor.sh [build folder] [runs] [--quick: the 400x300 picture only]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/release}
runs=${2:-11}
quick=${3:-}
program=$build/app/pipsnip-heart
. "$here/whole_run.sh"
require_bench_tools "$program" /usr/bin/convert /usr/bin/djpeg /usr/bin/cjpeg /usr/bin/python3

# Inputs: name width height [extra convert options].
inputs=("s400x300 400 300")
[ "$quick" = --quick ] || inputs+=(
  "m1600x1200 1600 1200"
  "l6000x4000 6000 4000"
  "p3840x2400 3840 2400 -interlace Plane")
for input in "${inputs[@]}"; do
  read -r name w h extra <<<"$input"
  plasma_picture "$work/$name.jpg" "$w" "$h" $extra
done

sample() {  # sample <file> <command...>: one run; appends "cpu wall" (seconds) to file
  # The child's own rusage, to the microsecond (time(1) rounds CPU time to 10 ms).
  python3 -c '
import os, subprocess, sys, time
start = time.monotonic()
child = subprocess.Popen(sys.argv[2:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
_, _, use = os.wait4(child.pid, 0)
wall = time.monotonic() - start
with open(sys.argv[1], "a") as out:
    out.write("%.5f %.5f\n" % (use.ru_utime + use.ru_stime, wall))
' "$@"
}
floor_commands() {  # the two floor commands for picture $1 of w x h ($2, $3)
  square "$2" "$3"
  decode="djpeg -crop ${side}x${side}+${left}+${top} -ppm -outfile $work/square.ppm $1"
  encode="cjpeg -quality 80 -dct float -sample 2x2 -outfile $work/floor.jpg $work/square.ppm"
}

"$program" >/dev/null 2>&1 || true  # warm the caches once
for ((i = 0; i < runs; i++)); do
  for input in "${inputs[@]}"; do
    read -r name w h _ <<<"$input"
    pic=$work/$name.jpg
    floor_commands "$pic" "$w" "$h"
    # Alternate which goes first, so that neither always meets the other's warm caches.
    if (( i % 2 == 0 )); then sample "$work/$name.ours" "$program" "$pic"; fi
    sample "$work/$name.dec" $decode
    sample "$work/$name.enc" $encode
    if (( i % 2 == 1 )); then sample "$work/$name.ours" "$program" "$pic"; fi
    paste -d' ' <(tail -n 1 "$work/$name.dec") <(tail -n 1 "$work/$name.enc") |
      awk '{ printf "%.5f %.5f\n", $1 + $3, $2 + $4 }' >>"$work/$name.floor"
  done
done
ls "$work" | grep -q "ルビナ ～ s400x300.jpg" || { echo "the heart edition saved nothing" >&2; exit 1; }

echo "floor commands, for a picture of W x H with the middle square S x S at X, Y:"
echo "  djpeg -crop SxS+X+Y -ppm -outfile square.ppm picture.jpg"
echo "  cjpeg -quality 80 -dct float -sample 2x2 -outfile stamp.jpg square.ppm"
# Peak memory once each, from time(1): the floor's is the larger of its two steps.
peak() { /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1; cat "$work/peak"; }
echo "whole processes, headless, median of $runs runs (CPU ms / wall ms; peak MiB of one run):"
for input in "${inputs[@]}"; do
  read -r name w h _ <<<"$input"
  floor_commands "$work/$name.jpg" "$w" "$h"
  m1=$(peak $decode)
  m2=$(peak $encode)
  mem[0]=$(peak "$program" "$work/$name.jpg")
  mem[1]=$(( m1 > m2 ? m1 : m2 ))
  for who in 0 1; do
    f=$work/$name.$([ $who = 0 ] && echo ours || echo floor)
    printf '  %-12s %-6s %s\n' "$name" "${f##*.}" \
      "$(awk -v c="$(median "$f" 1)" -v w="$(median "$f" 2)" -v m="${mem[$who]}" \
          'BEGIN { printf "%.1f / %.1f; %.1f", c * 1000, w * 1000, m / 1024 }')"
  done
  # Each round's own ratio as well: the machine's speed drifts between rounds, not within one.
  paste -d' ' "$work/$name.ours" "$work/$name.floor" | awk '{ print $1 / $3 }' >"$work/$name.ratio"
  awk -v o="$(median "$work/$name.ours" 1)" -v f="$(median "$work/$name.floor" 1)" -v n="$name" \
    -v r="$(median "$work/$name.ratio" 1)" -v lo="$(sort -g "$work/$name.ratio" | head -n 1)" \
    -v hi="$(sort -g "$work/$name.ratio" | tail -n 1)" \
    'BEGIN { printf "  %-12s CPU ours / floor %.2f (of the medians); %.2f round by round, median (%.2f to %.2f)\n", n, o / f, r, lo, hi }'
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
