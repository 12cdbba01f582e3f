#!/usr/bin/env bash
# The font answers kept between runs: the heart edition run with an empty cache folder, then
# again with what the first run kept, then with that file damaged, saves the same file headless
# and shows the same pixels under X with a window manager (the window, its title and the report
# box, all drawn with the fonts found). The first run makes the file private in a private
# folder; a run that finds everything unchanged leaves it alone; a damaged file is replaced.
# Argument: the program.
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/program_inputs.sh"
require_tools openbox cmp stat
program=$1
title="ピップスニップ×４"
pics="$E2E_TMP/写真"
make_pictures "$pics"
picture="$pics/港の　夕日 1.jpg"
saved="$pics/ルビナ ～ 港の　夕日 1.jpg"
cache="$E2E_TMP/cache-home"
file="$cache/pipsnip/font-matches"

inode() { stat -c %i "$file"; }

# headless_run <name>: the saved picture, kept as <name>.jpg.
headless_run() {
  rm -f "$saved"
  env -u DISPLAY -u WAYLAND_DISPLAY PIPSNIP_BACKEND=headless PIPSNIP_MINUTE=45 XDG_CACHE_HOME="$cache" \
    timeout 60 "$program" "$picture" >"$E2E_TMP/headless.log" 2>&1 || { cat "$E2E_TMP/headless.log"; fail "headless run $1"; }
  cp "$saved" "$E2E_TMP/$1.jpg"
}

headless_run cold
[ -f "$file" ] && [ ! -L "$file" ] || fail "the first run kept no answers"
[ "$(stat -c %a "$file")" = 600 ] || fail "the cache file is not private: $(stat -c %a "$file")"
[ "$(stat -c %a "$cache/pipsnip")" = 700 ] || fail "the cache folder is not private"
[ "$(stat -c %a "$cache")" = 700 ] || fail "the cache base folder made is not private"
before=$(inode)
headless_run warm
[ "$(inode)" = "$before" ] || fail "a run that found every answer wrote the file again"
head -c 100 "$file" >"$E2E_TMP/cut" && cat "$E2E_TMP/cut" >"$file"
headless_run damaged
[ "$(stat -c %s "$file")" -gt 100 ] || fail "the damaged file was not replaced"
cmp "$E2E_TMP/cold.jpg" "$E2E_TMP/warm.jpg" || fail "the warm run saved another file"
cmp "$E2E_TMP/cold.jpg" "$E2E_TMP/damaged.jpg" || fail "the run with a damaged cache saved another file"
echo "headless: cold, warm and damaged cache save the same file"

start_xvfb
hold_display
start_wm openbox

focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# steady <file>: two captures in a row alike, the second kept in file.
steady() {
  capture_screen "$E2E_TMP/previous.ppm" && capture_screen "$1" && cmp -s "$E2E_TMP/previous.ppm" "$1"
}

# screen_run <name>: the screen with the report box up, once it no longer changes.
screen_run() {
  rm -f "$saved"
  XDG_CACHE_HOME="$cache" PIPSNIP_MINUTE=45 start_program "$program" "$picture"
  local box
  box=$(wait_for_window "$title")
  poll 10 "the report box does not take the keyboard focus" focused "$box"
  poll 10 "the screen does not settle" steady "$E2E_TMP/$1.ppm"
  xdotool key --clearmodifiers Return
  wait_for_exit 10
  [ "$E2E_STATUS" -eq 0 ] || fail "the $1 run ended with $E2E_STATUS"
}

rm -rf "$cache"
screen_run cold
[ -f "$file" ] || fail "the first run under X kept no answers"
before=$(inode)
screen_run warm
[ "$(inode)" = "$before" ] || fail "a run under X that found every answer wrote the file again"
cmp "$E2E_TMP/cold.ppm" "$E2E_TMP/warm.ppm" || fail "the warm run shows other pixels"
echo "X: cold and warm cache show the same pixels"
