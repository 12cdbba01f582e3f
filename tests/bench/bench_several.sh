#!/usr/bin/env bash
# Whole processes, start to exit, headless: the heart edition given several camera-size photos
# at once (4000x3000 JPEGs made from the sample picture, each turned, shifted and toned its own
# way), free to use every core against the same run held to one core (`taskset -c 0`), where
# the next picture's decode cannot run beside the one in hand. The runs alternate which goes
# first; medians of wall time and CPU time (user and system), and the peak memory of each,
# from the kernel's accounting of the child (getrusage). Both runs must save the same files
# byte for byte. As a yardstick of the cores this machine gives at that moment, the same photos
# are also decoded by djpeg in two processes of half the photos each, against all of them in
# one process held to one core: no program can gain more from a second core than that ratio.
#   bash tests/bench/bench_several.sh [build folder] [runs] [pictures] [side: 4000 by default]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/release}
runs=${2:-7}
count=${3:-12}
width=${4:-4000}
height=$((width * 3 / 4))
program=$build/app/pipsnip-heart
sample_picture=$here/../../samples/harbour.jpg
. "$here/whole_run.sh"
require_bench_tools "$program" /usr/bin/convert /usr/bin/taskset /usr/bin/python3 /usr/bin/djpeg
cores=$(nproc)
[ "$cores" -ge 2 ] || echo "note: only $cores core here; both runs share it" >&2

pictures=()
for ((i = 1; i <= count; i++)); do
  file=$work/photo$(printf %02d "$i").jpg
  # Distinct pictures: a turn, a shift and a tone each, enlarged to camera size.
  /usr/bin/convert "$sample_picture" -rotate "$(( (i % 4) * 90 ))" -roll "+$((i * 97))+$((i * 53))" \
    -modulate "100,$((70 + i * 5)),$((90 + i * 2))" -resize "${width}x${height}!" \
    -attenuate 0.2 +noise Gaussian -quality 92 "$file"
  pictures+=("$file")
done

sample() {  # sample <file> <command...>: one run; appends "wall cpu peakKiB"
  python3 -c '
import os, subprocess, sys, time
start = time.monotonic()
child = subprocess.Popen(sys.argv[2:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
_, status, use = os.wait4(child.pid, 0)
wall = time.monotonic() - start
if status != 0:
    sys.exit("the run ended with status %d" % (status >> 8))
with open(sys.argv[1], "a") as out:
    out.write("%.5f %.5f %d\n" % (wall, use.ru_utime + use.ru_stime, use.ru_maxrss))
' "$@"
}
shopt -s nullglob
# run <both|one>: the whole run; its stamps must be those of the first run, byte for byte.
run() {
  local who=$1 stamp
  rm -f "$work"/"ルビナ ～ "*
  if [ "$who" = one ]; then
    sample "$work/$who.times" /usr/bin/taskset -c 0 "$program" "${pictures[@]}"
  else
    sample "$work/$who.times" "$program" "${pictures[@]}"
  fi
  if [ ! -d "$work/first" ]; then
    mkdir "$work/first"
    cp "$work"/"ルビナ ～ "* "$work/first/"
  fi
  saved=0
  for stamp in "$work/first"/*; do
    cmp -s "$stamp" "$work/${stamp##*/}" || { echo "$who: ${stamp##*/} differs from the first run's" >&2; exit 1; }
    saved=$((saved + 1))
  done
}

# The yardstick: djpeg over all the photos on one core, or over each half in its own process.
half=$((count / 2))
decode_all="for f in ${pictures[*]}; do djpeg -outfile /dev/null \$f; done"
decode_halves="(for f in ${pictures[*]:0:half}; do djpeg -outfile /dev/null \$f; done) &
  for f in ${pictures[*]:half}; do djpeg -outfile /dev/null \$f; done; wait"
yardstick() {
  if [ "$1" = one ]; then
    sample "$work/djpeg-one.times" /usr/bin/taskset -c 0 bash -c "$decode_all"
  else
    sample "$work/djpeg-both.times" bash -c "$decode_halves"
  fi
}

"$program" "${pictures[0]}" >/dev/null 2>&1 || true  # warm the caches once
rm -f "$work"/"ルビナ ～ "*
for ((i = 0; i < runs; i++)); do
  if (( i % 2 == 0 )); then run both; run one; yardstick both; yardstick one
  else run one; run both; yardstick one; yardstick both; fi
done
[ "$saved" -eq "$count" ] || { echo "the run saved $saved of $count pictures" >&2; exit 1; }

echo "a run of $count ${width}x${height} JPEGs, headless, median of $runs runs each (wall ms / CPU ms; peak MiB):"
for who in both one; do
  f=$work/$who.times
  label=$([ $who = both ] && echo "all cores" || echo "one core")
  printf '  %-10s %s\n' "$label" \
    "$(awk -v w="$(median "$f" 1)" -v c="$(median "$f" 2)" -v m="$(median "$f" 3)" \
        'BEGIN { printf "%.1f / %.1f; %.1f", w * 1000, c * 1000, m / 1024 }')"
done
awk -v b="$(median "$work/both.times" 1)" -v o="$(median "$work/one.times" 1)" \
  'BEGIN { printf "  wall all cores / one core %.2f\n", b / o }'
awk -v b="$(median "$work/djpeg-both.times" 1)" -v o="$(median "$work/djpeg-one.times" 1)" \
  'BEGIN { printf "  yardstick, djpeg of the same photos in two processes / in one on one core: wall %.2f\n", b / o }'
echo "same files byte for byte: yes ($saved stamps)"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
