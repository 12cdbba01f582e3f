#!/usr/bin/env bash
# Makes the crafted files of the damaged-input table into a folder: the encoded sources the
# table's rows are cut from, then the rows themselves (damaged_inputs.py).
# Arguments: the folder, a scratch folder, the sample photo.
set -euo pipefail
in=$1
scratch=$2
photo=$3
mkdir -p "$in"
convert "$photo" -resize 64x64 -interlace JPEG "$in/progressive-source.jpg"
convert "$photo" -interlace JPEG "$in/big-progressive-source.jpg"
convert "$photo" -compress JPEG -define tiff:rows-per-strip=100000 "$in/jpeg-source.tif"
convert "$photo" -resize 1000x1000 -compress None "$scratch/plain.tif"
tiffcp -c none -t -w 16 -l 16 "$scratch/plain.tif" "$in/tiles-source.tif"
convert "$photo" -resize '400x400!' "$scratch/heif.png"
heif-enc -q 50 -p preset=ultrafast -o "$in/heic-source.heic" "$scratch/heif.png" >/dev/null
convert "$photo" -resize '800x650!' "$scratch/heif-large.png"
heif-enc -q 50 -p preset=ultrafast -o "$in/heic-large-source.heic" "$scratch/heif-large.png" >/dev/null
heif-enc -A -q 50 -p speed=9 -o "$in/avif-source.avif" "$scratch/heif.png" >/dev/null
# Fax pictures whose rows end inside a byte: G4 as it is, G3 for a damaged row; TIFF
# sample depths libtiff's RGBA reader does not take, read sample by sample.
convert "$photo" -resize '1181x700!' -monochrome -compress Group4 -strip "$in/ok-tiff-g4-1181.tif"
convert "$photo" -resize '590x443!' -monochrome -compress Fax -strip "$in/fax-g3-source.tif"
convert "$photo" -resize '800x650!' -colorspace Gray -depth 12 -compress None -strip "$in/ok-tiff-12-bit.tif"
convert "$photo" -resize '800x650!' -colorspace Gray -depth 32 -compress None -strip "$in/ok-tiff-grey-32-bit.tif"
convert "$photo" -resize '800x650!' -depth 12 -compress Zip -define tiff:rows-per-strip=100000 -strip \
  "$in/tiff-12-bit-source.tif"
convert "$photo" -resize '300x200!' -colorspace CMYK -compress JPEG -strip "$in/cmyk-jpeg-source.tif"
python3 "$(dirname "$0")/damaged_inputs.py" "$in" "$photo"
