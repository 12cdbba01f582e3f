#!/usr/bin/env bash
# The heart edition on sway (headless, software rendering), judged from the compositor's own
# screenshot (grim). On native Wayland the window is floated at its own size with the background
# all round it, not stretched into a tile; on XWayland the report shows its own pixels where it
# is. The boxes are answered over the accessibility bus (headless sway has no input devices) and
# each run ends.
# Arguments: the program.

# sway refuses to run as root, and its XWayland takes clients of its own user only: a root run
# runs the whole test as the unprivileged user nobody.
if [ "$(id -u)" -eq 0 ]; then
  exec setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp bash "$0" "$@"
fi
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/program_inputs.sh"
program=$1
here=$(cd "$(dirname "$0")" && pwd)
title="ピップスニップ×４"
require_tools sway grim dbus-daemon
require_atspi

wayland_client_environment
start_session_bus
cat >"$E2E_TMP/sway.conf" <<CONF
output HEADLESS-1 mode 1024x768 bg #204060 solid_color
xwayland enable
exec env >"$XDG_RUNTIME_DIR/sway.env.part" && mv "$XDG_RUNTIME_DIR/sway.env.part" "$XDG_RUNTIME_DIR/sway.env"
CONF
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=1 \
  sway --config "$E2E_TMP/sway.conf" >"$E2E_TMP/sway.log" 2>&1 &
E2E_PIDS+=($!)
socket_ready() { compgen -G "$XDG_RUNTIME_DIR/wayland-*.lock" >/dev/null; }
poll 20 "sway did not start" socket_ready
socket=$(basename "$(compgen -G "$XDG_RUNTIME_DIR/wayland-*.lock" | head -n 1)" .lock)
export WAYLAND_DISPLAY=$socket QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

pics="$E2E_TMP/写真 フォルダ"
make_pictures "$pics"

# window_place <shot>: "left top width height" of what is not the background.
window_place() {
  convert "$1" -fill black -opaque '#204060' -fill white +opaque black -trim -format '%X %Y %w %h' info: |
    tr -d '+'
}

PIPSNIP_MINUTE=45 WAYLAND_DEBUG=1 start_program "$program" "$pics/港の　夕日 1.jpg"
poll 20 "sway did not map the window" "$py" "$here/wayland_mapped.py" "$E2E_TMP/program.log" "ルビナでカット！"
# Once two shots agree; the report, when it has come, stands inside the window's place.
shot() { grim "$E2E_TMP/shot.png" 2>/dev/null && window_place "$E2E_TMP/shot.png"; }
previous="" place=""
deadline=$((SECONDS + 15))
until [ -n "$place" ] && [ "$place" = "$previous" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the screen did not settle ($place)"
  previous=$place
  place=$(shot) || place=""
  sleep 0.1
done
read -r left top width height <<<"$place"
read -r out_w out_h <<<"$(identify -format "%w %h" "$E2E_TMP/shot.png")"
echo "sway shows the window at $left,$top, $width x $height on its $out_w x $out_h output"
[ "$width" -le 520 ] && [ "$height" -le 560 ] || fail "the window was stretched to $width x $height (tiled)"
[ "$left" -gt 0 ] && [ "$top" -gt 0 ] && [ $((left + width)) -lt "$out_w" ] && [ $((top + height)) -lt "$out_h" ] ||
  fail "the window touches the output's edge (tiled)"
"$py" "$here/atspi_box.py" "$(basename "$program")" "$title" "500 x 500 のルビナ形式で保存しました。" OK 30 \
  >"$E2E_TMP/answers.log" 2>&1 || fail "no report box to answer (answers.log)"
wait_for_exit 15
[ "$E2E_STATUS" -eq 0 ] || fail "the program ended with $E2E_STATUS"
echo "sway: the window floated at its own size; the report answered; ended with 0"

# The program on sway's XWayland.
poll 20 "sway did not start its session" test -s "$XDG_RUNTIME_DIR/sway.env"
export "$(grep '^DISPLAY=' "$XDG_RUNTIME_DIR/sway.env")"
! grep -q '^XAUTHORITY=' "$XDG_RUNTIME_DIR/sway.env" || export "$(grep '^XAUTHORITY=' "$XDG_RUNTIME_DIR/sway.env")"
E2E_SCREEN_GRIM=1
rm -f "$pics"/ルビナ*
PIPSNIP_MINUTE=45 start_program "$program" "$pics/港の　夕日 1.jpg"
box=$(wait_for_window "$title" 20)
see_box "$box" "the size report on XWayland"
"$py" "$here/atspi_box.py" "$(basename "$program")" "$title" "500 x 500 のルビナ形式で保存しました。" OK 30 \
  >>"$E2E_TMP/answers.log" 2>&1 || fail "no report box to answer on XWayland (answers.log)"
wait_for_exit 15
[ "$E2E_STATUS" -eq 0 ] || fail "the program ended with $E2E_STATUS on XWayland"
echo "sway with XWayland: the report seen above the window; answered; ended with 0"
