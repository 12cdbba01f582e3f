#!/usr/bin/env bash
# The control gallery in a real window: the hover probe (a shine button without a frame at
# rest) shows its active look's frame while the pointer is over it, and loses it again when
# the pointer goes. With E2E_SCREENSHOT=<file.ppm> the hovered screen is kept there.
. "$(dirname "$0")/harness.sh"
gallery=$1
start_xvfb
start_program "$gallery"
wait_for_line '^ready$'
find_window 'Pipsnip gallery' >/dev/null
read -r _ x y cx cy rest active < <(grep -m1 '^probe ' "$E2E_TMP/program.log")

# pixel_becomes <colour> <what>: captures until the probe's top edge shows the colour.
pixel_becomes() {
  local deadline=$((SECONDS + 10))
  until capture_screen "$E2E_TMP/screen.ppm" &&
      "$gallery" pixel "$E2E_TMP/screen.ppm" "$x" "$y" "$1" >"$E2E_TMP/pixel.log"; do
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "$2: the probe's edge at ($x, $y) shows $(cat "$E2E_TMP/pixel.log"), not $1"
    sleep 0.05
  done
}

xdotool mousemove 5 5
pixel_becomes "$rest" "at rest"
xdotool mousemove "$cx" "$cy"
pixel_becomes "$active" "hovered"
[ -n "${E2E_SCREENSHOT:-}" ] && cp "$E2E_TMP/screen.ppm" "$E2E_SCREENSHOT"
xdotool mousemove 5 5
pixel_becomes "$rest" "after leaving"
echo "hover look seen at ($x, $y): $rest -> $active -> $rest"
