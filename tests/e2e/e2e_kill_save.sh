#!/usr/bin/env bash
# The heart edition killed with TERM and with KILL at random moments of 40 headless runs, the
# output of an earlier run already in place: no run leaves any file but the picture and the
# output, and the output is either the old one, intact, or the new one, whole.
# Argument: the program.
. "$(dirname "$0")/headless.sh"
program=$1
export PIPSNIP_SCREEN=1280x800 PIPSNIP_MINUTE=0
require_tools convert

folder=$work/pictures
mkdir "$folder"
convert -size 2400x1800 plasma:fractal -seed 7 -quality 95 "$folder/photo.jpg"
output="$folder/ルビナ ～ photo.jpg"

# The new output, from a run left alone, and its time in milliseconds.
started=$(date +%s%N)
timeout 60 "$program" "$folder/photo.jpg" >"$work/log" 2>&1 || { cat "$work/log"; fail "the first run failed"; }
took=$(( ($(date +%s%N) - started) / 1000000 ))
cp "$output" "$work/new.jpg"
convert -size 600x600 xc:gray "$work/old.jpg"

kept=0 replaced=0
for run in $(seq 1 40); do
  cp "$work/old.jpg" "$output"
  signal=TERM
  [ $((run % 2)) -eq 0 ] || signal=KILL
  "$program" "$folder/photo.jpg" >"$work/log" 2>&1 &
  pid=$!
  # A moment anywhere in the run, its end included.
  delay_ms=$(( RANDOM % (took + 20) ))
  sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
  kill -s "$signal" "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  left=$(ls -A "$folder" | sort | tr '\n' '|')
  [ "$left" = "photo.jpg|ルビナ ～ photo.jpg|" ] || fail "run $run ($signal after $delay_ms ms) left: $left"
  if cmp -s "$output" "$work/old.jpg"; then
    kept=$((kept + 1))
  elif cmp -s "$output" "$work/new.jpg"; then
    replaced=$((replaced + 1))
  else
    fail "run $run ($signal after $delay_ms ms): the output is neither the old one nor the new one"
  fi
done
echo "40 runs killed at random moments (a run takes $took ms): $kept kept the old output, $replaced the new one, no debris"
