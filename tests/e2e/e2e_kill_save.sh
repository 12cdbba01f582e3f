#!/usr/bin/env bash
# The heart edition killed with TERM and with KILL at random moments of 40 headless runs, the
# output of an earlier run already in place: no run leaves any file but the picture and the
# output, and the output is either the old one, intact, or the new one, whole.
# Arguments: the program, the rename shim (slowrename).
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

# Killed between naming a file and renaming it, held there by a rename that waits (preloaded):
# a new output is never renamed from a hidden name; a replacing one is, and the hidden file a
# KILL leaves there goes at the next run, as does a font cache file killed before its rename.
shim=$2
[ -f "$shim" ] || fail "no rename shim at '$shim'"
cache="$XDG_CACHE_HOME/pipsnip"
# killed_in_rename <file name prefix>: runs the program until it ends or until it renames a
# file whose name begins so, which it is then killed in; prints "killed" or "ended".
killed_in_rename() {
  rm -f "$work/mark"
  SLOW_RENAME_PREFIX=$1 SLOW_RENAME_MARK=$work/mark LD_PRELOAD=$shim "$program" "$folder/photo.jpg" >"$work/log" 2>&1 &
  local pid=$! deadline=$((SECONDS + 60))
  until [ -e "$work/mark" ] || ! kill -0 "$pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the run held in its rename did not end"
    sleep 0.02
  done
  if [ -e "$work/mark" ]; then
    kill -KILL "$pid"
    echo killed
  else
    echo ended
  fi
  wait "$pid" 2>/dev/null || true
}
listing() { ls -A "$1" | sort | tr '\n' '|'; }

rm -f "$output"
[ "$(killed_in_rename .pipsnip-)" = ended ] || fail "a new output was renamed from a hidden name"
[ "$(listing "$folder")" = "photo.jpg|ルビナ ～ photo.jpg|" ] || fail "a new output left: $(listing "$folder")"
cmp -s "$output" "$work/new.jpg" || fail "the new output is not the picture's stamp"
echo "a new output: named at once, no rename"

cp "$work/old.jpg" "$output"
[ "$(killed_in_rename .pipsnip-)" = killed ] || fail "a replacing output was not renamed over the old one"
[ "$(ls -A "$folder" | grep -c '^\.pipsnip-.*\.tmp$')" -eq 1 ] || fail "killed in its rename, the run left: $(listing "$folder")"
cmp -s "$output" "$work/old.jpg" || fail "killed before its rename, the run changed the old output"
timeout 60 "$program" "$folder/photo.jpg" >"$work/log" 2>&1 || { cat "$work/log"; fail "the run after the kill failed"; }
[ "$(listing "$folder")" = "photo.jpg|ルビナ ～ photo.jpg|" ] || fail "the next run left: $(listing "$folder")"
cmp -s "$output" "$work/new.jpg" || fail "the next run did not replace the output"
echo "a replacing output killed in its rename: the hidden file it left went at the next run"

rm -rf "$cache"
[ "$(killed_in_rename font-matches.)" = killed ] || fail "the font cache was not written through a rename"
[ "$(ls -A "$cache" | grep -c '^font-matches\.')" -eq 1 ] || fail "killed in its rename, the cache holds: $(listing "$cache")"
timeout 60 "$program" "$folder/photo.jpg" >"$work/log" 2>&1 || { cat "$work/log"; fail "the run after the kill failed"; }
[ "$(listing "$cache")" = "font-matches|" ] || fail "after the next run the cache holds: $(listing "$cache")"
echo "the font cache killed in its rename: its temporary went at the next run"
