#!/usr/bin/env bash
# Whole processes, start to exit, headless: the heart edition doing its job on a picture (the
# middle square, at most 600 x 600, cut by the suit onto white and saved at quality 80 beside
# the picture) against ImageMagick's convert and against the vips command line doing the same
# job, on a 400x300, a 1600x1200 and a 6000x4000 JPEG, a progressive 3840x2400 JPEG and a
# 4000x3000 BMP; and the edition's start-up without a picture (the run without arguments,
# answered at once). The runs alternate in one session; medians of wall time, CPU time (user and
# system) and peak memory, from /usr/bin/time. The suit mask and white field at each size are
# made beforehand for the peers; vips keeps its crop in its own fast format between its two
# commands, and both steps count.
#   bash tests/bench/bench_whole.sh [build folder] [runs] [--quick: the 400x300 picture only]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/release}
runs=${2:-9}
quick=${3:-}
program=$build/app/pipsnip-heart
convert=/usr/bin/convert
. "$here/whole_run.sh"
require_bench_tools "$program" "$convert" /usr/bin/vips /usr/bin/time

# Inputs: name width height format [extra convert options].
inputs=("s400x300 400 300 jpg")
[ "$quick" = --quick ] || inputs+=(
  "m1600x1200 1600 1200 jpg"
  "l6000x4000 6000 4000 jpg"
  "p3840x2400 3840 2400 jpg -interlace Plane"
  "b4000x3000 4000 3000 bmp -type TrueColor")
for input in "${inputs[@]}"; do
  read -r name w h ext extra <<<"$input"
  plasma_picture "$work/$name.$ext" "$w" "$h" $extra
done
"$convert" "$here/../../editions/heart/mask.bmp" -fill white +opaque '#FF00FF' \
  -fill black -opaque '#FF00FF' "$work/mask.png"

# sample <file> <command...>: one run; appends "wall cpu peakKiB" to file.
sample() {
  local file=$1
  shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null 2>&1
  awk '{ printf "%.4f %.4f %d\n", $1, $2 + $3, $4 }' "$work/time" >>"$file"
}
# Two commands as one job: times added, the larger peak.
sample2() {
  local file=$1 a b
  sample "$work/step1" bash -c "$2"
  sample "$work/step2" bash -c "$3"
  a=$(tail -n 1 "$work/step1")
  b=$(tail -n 1 "$work/step2")
  awk -v a="$a" -v b="$b" 'BEGIN { split(a, x, " "); split(b, y, " ");
    printf "%.4f %.4f %d\n", x[1] + y[1], x[2] + y[2], (x[3] > y[3] ? x[3] : y[3]) }' >>"$file"
}

for input in "${inputs[@]}"; do
  read -r name w h ext _ <<<"$input"
  square "$w" "$h"
  "$convert" "$work/mask.png" -filter point -resize "${side}x${side}!" "$work/mask$side.png"
  vips copy "$work/mask$side.png" "$work/mask$side.v"
  vips black "$work/black$side.v" "$side" "$side" --bands 3
  vips linear "$work/black$side.v" "$work/white$side.v" 1 255 --uchar
done

"$program" >/dev/null 2>&1 || true  # warm the caches once
for ((i = 0; i < runs; i++)); do
  sample "$work/startup" "$program"
  for input in "${inputs[@]}"; do
    read -r name w h ext _ <<<"$input"
    square "$w" "$h"
    pic=$work/$name.$ext
    sample "$work/$name.ours" "$program" "$pic"
    sample "$work/$name.magick" "$convert" "$pic" -gravity center -crop "${side}x${side}+0+0" +repage \
      "(" -size "${side}x${side}" xc:white ")" +swap "$work/mask$side.png" -composite -quality 80 \
      -sampling-factor 2x2 -define jpeg:dct-method=float -interlace none -strip "$work/magick.jpg"
    sample2 "$work/$name.vips" "vips crop '$pic' '$work/crop.v' $left $top $side $side" \
      "vips ifthenelse '$work/mask$side.v' '$work/crop.v' '$work/white$side.v' '$work/vips.jpg[Q=80,strip]'"
  done
done
ls "$work" | grep -q "ルビナ ～ s400x300.jpg" || { echo "the heart edition saved nothing" >&2; exit 1; }

echo "whole processes, headless, median of $runs runs (wall ms / CPU ms / peak MiB):"
printf '  %-22s %s\n' "start-up, no picture" \
  "$(awk -v w="$(median "$work/startup" 1)" -v c="$(median "$work/startup" 2)" -v m="$(median "$work/startup" 3)" \
      'BEGIN { printf "%.1f / %.1f / %.1f", w * 1000, c * 1000, m / 1024 }')"
for input in "${inputs[@]}"; do
  read -r name _ <<<"$input"
  for who in ours magick vips; do
    f=$work/$name.$who
    printf '  %-12s %-9s %s\n' "$name" "$who" \
      "$(awk -v w="$(median "$f" 1)" -v c="$(median "$f" 2)" -v m="$(median "$f" 3)" \
          'BEGIN { printf "%.1f / %.1f / %.1f", w * 1000, c * 1000, m / 1024 }')"
  done
  awk -v o="$(median "$work/$name.ours" 2)" -v m="$(median "$work/$name.magick" 2)" -v v="$(median "$work/$name.vips" 2)" \
    -v n="$name" 'BEGIN { printf "  %-12s CPU ours / ImageMagick %.2f, ours / vips %.2f\n", n, o / m, o / v }'
done
