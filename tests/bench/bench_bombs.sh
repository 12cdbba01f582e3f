#!/usr/bin/env bash
# The worst crafted file of each format (a few bytes stating a huge picture, or a coded picture
# larger than the stated one) through the whole heart edition, headless, against ImageMagick
# cutting the middle 600 x 600 out of the same file in the same run: time, peak resident memory
# and exit status of each (20 s at most). Goals: every file ends in under 1 s and under 100 MiB,
# refused with one report saying what is wrong; the RLE bitmap stating 32767 x 32767 whose
# stream ends at once is a sound picture of colour 0, whose middle is stamped.
#   bash tests/bench/bench_bombs.sh [build folder]
set -euo pipefail
build=${1:-build/release}
program=$build/app/pipsnip-heart
[ -x "$program" ] || { echo "build pipsnip-heart into $build first" >&2; exit 2; }
for tool in convert tiffcp heif-enc python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done
root=$(cd "$(dirname "$0")/../.." && pwd)
photo=$root/samples/harbour.jpg
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export PIPSNIP_BACKEND=headless PIPSNIP_MINUTE=0

# The crafted files of the damaged-input test, made the same way.
in=$tmp/in
bash "$root/tests/e2e/make_damaged_inputs.sh" "$in" "$tmp" "$photo"

# measure <command...>: "<seconds> <peak MiB> <status>" of one run.
measure() {
  local status=0
  /usr/bin/time -f "%e %M" -o "$tmp/time.txt" timeout 20 "$@" >/dev/null 2>&1 || status=$?
  tail -1 "$tmp/time.txt" | awk -v s="$status" '{ printf "%s %.1f %s\n", $1, $2 / 1024, s }'
}

printf '%-34s %8s %8s %6s %10s %10s %6s\n' file "prog s" "prog MiB" status "magick s" "magick MiB" status
for name in empty-scans.jpg large-png-million-wide.png large-png-20000-grey.png large-webp-lossless-nothing.webp \
  heic-coded-larger.heic avif-coded-larger.avif large-gif-20000-interlaced.gif large-tiff-deflate-strips.tif \
  large-tiff-bilevel-200000-wide.tif large-tiff-12-bit-million-wide.tif rle8-bomb-cut.bmp ok-rle8-ends-at-once.bmp; do
  mkdir "$tmp/run"
  cp "$in/$name" "$tmp/run/"
  read -r ours_s ours_m ours_status < <(measure "$program" "$tmp/run/$name")
  read -r theirs_s theirs_m theirs_status < <(measure convert "$in/$name[0]" -gravity center -crop 600x600+0+0 +repage \
    -quality 80 "$tmp/magick.jpg")
  rm -rf "$tmp/run"
  printf '%-34s %8s %8s %6s %10s %10s %6s\n' "$name" "$ours_s" "$ours_m" "$ours_status" "$theirs_s" "$theirs_m" \
    "$theirs_status"
done
