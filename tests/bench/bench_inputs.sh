#!/usr/bin/env bash
# Peak memory and time of the whole heart edition run headless, against ImageMagick's convert
# doing the same job in the same run (the middle 600 x 600 cut by the suit onto white, saved
# at quality 80), on inputs whose cost must follow what is shown, not what the file claims:
# 24-bit BMPs of 6, 24 and 96 megapixels, the two RLE bombs (an end code under a header
# claiming 32767 x 32767 and 2147483647 x 1) and a JPEG padded to 2 GB (a sparse file).
# Figures are medians of three runs; the program's goal is a peak under 48 MiB everywhere,
# and a time that grows no faster than the file's seek cost.
# Arguments: the program, the sample photo, the suit mask (BMP).
set -euo pipefail
program=$1
photo=$2
mask_bmp=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PIPSNIP_BACKEND=headless PIPSNIP_MINUTE=0
for tool in convert python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing" >&2; exit 1; }
done

python3 - "$work" <<'PY'
import struct, sys
folder = sys.argv[1]

def header(width, height, bits, compression, data_size, colours=0):
    palette = bytes(4 * colours)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, data_size, 2835, 2835, colours, 0)
    return b"BM" + struct.pack("<IHHI", (offset + data_size) & 0xFFFFFFFF, 0, 0, offset) + info + palette

for name, width, height in (("6mp", 3000, 2000), ("24mp", 6000, 4000), ("96mp", 12000, 8000)):
    stride = (width * 3 + 3) // 4 * 4
    with open("%s/%s.bmp" % (folder, name), "wb") as out:
        out.write(header(width, height, 24, 0, stride * height))
        for y in range(height):
            row = bytes(((x * 7 + y) & 255) for x in range(256)) * (stride // 256 + 1)
            out.write(row[:stride])
for name, width, height, bits, compression in (("rle8-bomb", 32767, 32767, 8, 1), ("rle4-bomb", 2147483647, 1, 4, 2)):
    with open("%s/%s.bmp" % (folder, name), "wb") as out:
        out.write(header(width, height, bits, compression, 2, 1 << bits) + b"\x00\x01")
PY
cp "$photo" "$work/padded.jpg"
truncate -s 2G "$work/padded.jpg"
convert "$mask_bmp" -fill black -opaque magenta -fill white +opaque black "$work/mask.png"

# median <numbers...>
median() { printf '%s\n' "$@" | sort -g | sed -n 2p; }

# measure <label> <command...>: three runs; prints the median peak (MiB) and time (s).
measure() {
  local label=$1 peaks=() times=() i
  shift
  for i in 1 2 3; do
    rm -f "$work/out"*.jpg "$work/ルビナ"*
    /usr/bin/time -f '%M %e' -o "$work/time" timeout 120 "$@" >/dev/null 2>&1 || true
    # The last line: a failing command's status comes first.
    read -r kib seconds < <(tail -n 1 "$work/time")
    peaks+=("$(awk -v k="$kib" 'BEGIN { printf "%.1f", k / 1024 }')")
    times+=("$seconds")
  done
  printf '%-28s peak %8s MiB  time %6s s\n' "$label" "$(median "${peaks[@]}")" "$(median "${times[@]}")"
}

magick_job() {
  convert "$1" -gravity center -crop 600x600+0+0 +repage \( -size 600x600 xc:white \) +swap "$work/mask.png" \
    -composite -quality 80 -sampling-factor 2x2 "$work/out.jpg"
}

for input in 6mp.bmp 24mp.bmp 96mp.bmp rle8-bomb.bmp rle4-bomb.bmp padded.jpg; do
  size=$(du -h --apparent-size "$work/$input" | cut -f1)
  echo "== $input ($size)"
  measure "pipsnip-heart" "$program" "$work/$input"
  if [[ $input == *bomb* ]]; then
    # ImageMagick would allocate the claimed picture: it gets 4 GB of address space at most.
    measure "convert (4 GB limit)" bash -c "ulimit -v 4194304; $(declare -f magick_job); work=$work; magick_job $work/$input"
  else
    measure "convert" bash -c "$(declare -f magick_job); work=$work; magick_job $work/$input"
  fi
done
