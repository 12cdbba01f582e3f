# Sourced by the e2e_*.sh tests: a private Xvfb on a free display, the program under test, and
# clean-up of both on every exit, failures included. Every wait polls until a deadline.
set -euo pipefail

. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
require_tools Xvfb xdotool import compare convert xwininfo xprop

E2E_TMP=$(mktemp -d)
E2E_PIDS=()       # started processes, Xvfb first
E2E_PROGRAM=      # the program started last
export PIPSNIP_BACKEND=qt
# The Japanese originals, whatever the desktop's language (tests of the translations set their own).
export LC_ALL=C.UTF-8
unset LANGUAGE
# A cache folder of the test's own: no run depends on what an earlier one kept.
export XDG_CACHE_HOME="$E2E_TMP/cache"

e2e_cleanup() {
  local rc=$? i
  # A process a test holds (SIGSTOP) takes its end only once it runs again.
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do kill "${E2E_PIDS[i]}" 2>/dev/null && kill -CONT "${E2E_PIDS[i]}" 2>/dev/null || true; done
  for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ "$rc" -ne 0 ]; then
    for log in "$E2E_TMP"/*.log; do
      [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -n 20 "$log"; }
    done
  fi
  rm -rf "$E2E_TMP"
  exit "$rc"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

# start_xvfb [WxH]: Xvfb picks a free display number itself and writes it to descriptor 3 once
# it accepts clients.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -br -nolisten tcp -noreset 3>"$E2E_TMP/display" \
    >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_PIDS+=($!)
  poll 10 "Xvfb did not start" test -s "$E2E_TMP/display"
  export DISPLAY=":$(head -n 1 "$E2E_TMP/display")"
}

# start_wm <openbox|xfwm4|metacity|mutter|kwin|muffin|mutter-wayland>: a window manager on the
# display, once it has announced itself on the root window. mutter, KWin and muffin composite, as
# on GNOME, KDE Plasma and Cinnamon (with Mesa's software renderer on Xvfb). mutter-wayland is
# mutter's Wayland session with XWayland, as GNOME's default session, nested in a window on the
# display, so that the display shows what the compositor paints: programs then run on its
# XWayland (DISPLAY) and Wayland sockets, and E2E_SCREEN_DISPLAY names the display that shows it.
# The X server resets whenever its last client leaves, refusing connections meanwhile; one
# client stays connected throughout, so that each program started finds it ready.
hold_display() {
  xprop -root -spy >/dev/null 2>&1 &
  E2E_PIDS+=($!)
}

# start_session_bus: a private session bus for the desktop, ended with the test.
# The Python with the accessibility bindings that answer boxes without a pointer, as $py.
require_atspi() {
  py=/usr/bin/python3
  "$py" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    fail "no AT-SPI for $py (scripts/setup.sh installs python3-gi and gir1.2-atspi-2.0)"
}

# A Wayland client without X: a runtime folder and a home of the test's own.
wayland_client_environment() {
  unset DISPLAY
  export XDG_RUNTIME_DIR="$E2E_TMP/runtime" HOME="$E2E_TMP/home"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  mkdir "$HOME"
}

start_session_bus() {
  require_tools dbus-daemon
  local address pid
  { read -r address && read -r pid; } < <(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1) ||
    fail "no session bus"
  E2E_PIDS+=("$pid")
  export DBUS_SESSION_BUS_ADDRESS=$address
}

start_wm() {
  local tool=$1
  case "$1" in kwin) tool=kwin_x11 ;; mutter-wayland) tool=mutter ;; esac
  require_tools "$tool"
  case "$1" in
    openbox) openbox --sm-disable >"$E2E_TMP/wm.log" 2>&1 & ;;
    xfwm4)
      # xfwm4 reads its settings over a session bus.
      start_session_bus
      xfwm4 --compositor=off --sm-client-disable >"$E2E_TMP/wm.log" 2>&1 &
      ;;
    metacity) metacity --sm-disable >"$E2E_TMP/wm.log" 2>&1 & ;;
    mutter | muffin)
      start_session_bus
      export XDG_RUNTIME_DIR=$E2E_TMP/runtime
      mkdir -m 700 -p "$XDG_RUNTIME_DIR"
      "$1" --x11 --replace --sm-disable >"$E2E_TMP/wm.log" 2>&1 &
      ;;
    mutter-wayland)
      require_tools Xwayland
      start_session_bus
      export XDG_RUNTIME_DIR=$E2E_TMP/runtime
      # Open to all: a test may run the program as another user.
      mkdir -m 755 -p "$XDG_RUNTIME_DIR"
      # mutter starts XWayland and then the command, which notes the session's sockets.
      MUTTER_DEBUG_DUMMY_MODE_SPECS=1024x768 mutter --wayland --nested --wayland-display=pipsnip-e2e \
        --sm-disable -- sh -c 'env >"$0.part" && mv "$0.part" "$0" && exec sleep 3600' "$E2E_TMP/session.env" \
        >"$E2E_TMP/wm.log" 2>&1 &
      E2E_PIDS+=($!)
      poll 30 "mutter's session did not start" test -s "$E2E_TMP/session.env"
      E2E_SCREEN_DISPLAY=$DISPLAY
      local name
      for name in DISPLAY XAUTHORITY WAYLAND_DISPLAY; do
        export "$(grep "^$name=" "$E2E_TMP/session.env")"
      done
      chmod 644 "$XAUTHORITY"
      chmod 777 "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
      poll 20 "$1 did not start" wm_running
      # The command, whose parent is mutter, ends with the test.
      E2E_PIDS+=("$(pgrep -P "${E2E_PIDS[-1]}" sleep | head -n 1)")
      return
      ;;
    kwin)
      start_session_bus
      export XDG_RUNTIME_DIR=$E2E_TMP/runtime
      mkdir -m 700 -p "$XDG_RUNTIME_DIR"
      # KWin is a Qt program of its own: it must not take the test's Qt settings.
      env -u QT_QPA_PLATFORM KWIN_COMPOSE=O2 kwin_x11 --replace >"$E2E_TMP/wm.log" 2>&1 &
      ;;
    *) fail "unknown window manager $1" ;;
  esac
  E2E_PIDS+=($!)
  poll 20 "$1 did not start" wm_running
}

wm_running() {
  local check
  check=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
  [[ "$check" == *"window id"* ]]
}

# start_program <command...>: runs it in the background; its output goes to program.log.
start_program() {
  "$@" >"$E2E_TMP/program.log" 2>&1 &
  E2E_PROGRAM=$!
  E2E_PIDS+=("$E2E_PROGRAM")
}

# wait_for_line <regex> [seconds]: until the program prints a matching line.
wait_for_line() {
  local deadline=$((SECONDS + ${2:-10}))
  until grep -Eq "$1" "$E2E_TMP/program.log"; do
    kill -0 "$E2E_PROGRAM" 2>/dev/null || fail "the program ended before printing '$1'"
    [ "$SECONDS" -lt "$deadline" ] || fail "no line '$1' from the program"
    sleep 0.05
  done
}

# wait_for_exit [seconds]: the program's exit status, in E2E_STATUS.
wait_for_exit() {
  local deadline=$((SECONDS + ${1:-10}))
  while kill -0 "$E2E_PROGRAM" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the program did not end"
    sleep 0.05
  done
  E2E_STATUS=0
  wait "$E2E_PROGRAM" || E2E_STATUS=$?
}

# box_seen <box>: the screen shows the box's own pixels where the box is, and they are a box's
# (mostly the dialogue grey; without a compositor an obscured window reads as the screen). Under
# mutter-wayland the screen is the nested session's window at the display's top-left corner; with
# E2E_SCREEN_GRIM set, it is what the wlroots compositor's own screenshot (grim) shows.
box_seen() {
  local X Y WIDTH HEIGHT diff grey
  geometry "$1" || return 1
  import -window "$1" -depth 8 "ppm:$E2E_TMP/box-own.ppm" 2>/dev/null || return 1
  if [ -n "${E2E_SCREEN_GRIM:-}" ]; then
    grim -t ppm -g "$X,$Y ${WIDTH}x$HEIGHT" "$E2E_TMP/box-screen.ppm" 2>/dev/null || return 1
  else
    DISPLAY=${E2E_SCREEN_DISPLAY:-$DISPLAY} import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage -depth 8 \
      "ppm:$E2E_TMP/box-screen.ppm" || return 1
  fi
  diff=$(compare -metric AE "$E2E_TMP/box-own.ppm" "$E2E_TMP/box-screen.ppm" null: 2>&1 || true)
  grey=$(convert "$E2E_TMP/box-own.ppm" -fill black +opaque '#efefef' -fill white -opaque '#efefef' \
    -format '%[fx:mean]' info:) || return 1
  echo "$diff pixels differ, grey $grey" >"$E2E_TMP/box-seen.log"
  [ "$diff" = 0 ] && awk -v g="$grey" 'BEGIN { exit !(g > 0.5) }'
}

# see_box <box> [what]: waits until box_seen; fails with what the screen showed instead. The
# pointer goes to the screen's corner first: a compositor that paints it would cover the box.
see_box() {
  local deadline=$((SECONDS + 10))
  [ -n "${E2E_SCREEN_GRIM:-}" ] || DISPLAY=${E2E_SCREEN_DISPLAY:-$DISPLAY} xdotool mousemove 0 0
  until box_seen "$1"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      cp "$E2E_TMP/box-screen.ppm" "${E2E_KEEP:-$E2E_TMP}/unseen-box.ppm" 2>/dev/null || true
      [ -z "${E2E_SCREEN_GRIM:-}" ] || grim "${E2E_KEEP:-$E2E_TMP}/unseen-screen.png" 2>/dev/null || true
      fail "${2:-the box} is not seen on the screen ($(cat "$E2E_TMP/box-seen.log" 2>/dev/null))"
    fi
    sleep 0.1
  done
}

# click_button <box> [from right]: a mouse click on the box's rightmost button (or the one so
# many buttons further left), at the box's bottom right.
click_button() {
  local X Y WIDTH HEIGHT
  geometry "$1" || fail "the box is gone"
  DISPLAY=${E2E_SCREEN_DISPLAY:-$DISPLAY} xdotool mousemove $((X + WIDTH - 50 - ${2:-0} * 90)) $((Y + HEIGHT - 23)) click 1
}

# find_window <exact title>: the id of the window with that title.
find_window() {
  timeout 10 xdotool search --sync --name "^$1\$" | head -n 1 || fail "no window titled '$1'"
}

capture_screen() {
  import -window root -depth 8 "ppm:$1"
}

# check_screen <demo> <scene folder>: captures until the screen equals the scene the demo wrote
# (a frame may still be on its way).
check_screen() {
  local deadline=$((SECONDS + 10))
  until capture_screen "$E2E_TMP/screen.ppm" && "$1" check "$2" "$E2E_TMP/screen.ppm" >"$E2E_TMP/check.log"; do
    [ "$SECONDS" -lt "$deadline" ] || { cat "$E2E_TMP/check.log"; fail "the screen does not show the scene in $2"; }
    sleep 0.05
  done
}

# wait_for_window <exact title> [seconds] [xdotool option]: polls often, unlike xdotool's --sync.
wait_for_window() {
  local deadline=$((SECONDS + ${2:-15})) id
  while :; do
    id=$(xdotool search ${3:-} --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$id" ] && { echo "$id"; return 0; }
    [ "$SECONDS" -lt "$deadline" ] || fail "no window titled '$1'"
    sleep 0.02
  done
}

# warm_compositor <programprobe>: a compositing manager sets up its drawing when it first shows
# a window, which can keep a new window off the screen for a while on a busy machine. Another
# program's window is shown first, until the screen shows it, then closed: the program under test
# meets the manager as a desktop that has been running.
warm_compositor() {
  local cover pid
  "$1" cover >"$E2E_TMP/warm.log" 2>&1 &
  pid=$!
  E2E_PIDS+=($pid)
  cover=$(wait_for_window cover 15 --onlyvisible)
  "$1" track "$cover" >"$E2E_TMP/warm.samples" 2>/dev/null &
  E2E_PIDS+=($!)
  poll 20 "the window manager never showed a window" grep -q '^-\?[0-9]* 1' "$E2E_TMP/warm.samples"
  kill "$pid"
  poll 10 "the first window did not close" bash -c "! xdotool search --name '^cover\$' >/dev/null"
}

# track_window <title> <samples file> <probe> [track arguments...]: sets TRACKED to the program's
# window, found by its title as soon as it exists (it is named before it is mapped), with the
# program held from then until the probe's track of it is sampling: a busy machine cannot let a
# slide pass before the probe looks.
track_window() {
  local title=$1 out=$2 probe=$3
  shift 3
  TRACKED=$(wait_for_window "$title" 15)
  kill -STOP "$E2E_PROGRAM"
  "$probe" track "$TRACKED" "$@" >"$out" 2>"$out.log" &
  E2E_PIDS+=($!)
  poll 10 "the probe did not start tracking" grep -qx tracking "$out.log"
  kill -CONT "$E2E_PROGRAM"
}

# focus_window <window>: gives the window the keyboard once it is mapped; a window is named
# before it is mapped, and focusing an unmapped one is an X error.
focus_window() {
  poll 10 "window $1 was never mapped" viewable "$1"
  xdotool windowfocus --sync "$1"
}
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# geometry <window>: sets X, Y (on the screen), WIDTH and HEIGHT of the window (xwininfo's
# absolute position; xdotool's counts a frame's offset twice under some managers).
geometry() {
  local info
  info=$(xwininfo -id "$1") || return 1
  X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# top_level <window>: its ancestor among the root's children (its frame under a window manager).
top_level() {
  local w=$1 info
  while :; do
    info=$(xwininfo -id "$w" -children 2>/dev/null | grep '^ *Parent window id:') || return 1
    [[ "$info" == *"(the root window)"* ]] && { printf '0x%x\n' "$w"; return 0; }
    w=$(sed 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/' <<<"$info")
  done
}

# stacked_above <upper> <lower>: the first window's frame is above the second's among the root's
# children (xwininfo lists them top first).
stacked_above() {
  local upper lower order
  upper=$(top_level "$1") && lower=$(top_level "$2") || return 1
  order=$(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | grep -nxE "$upper|$lower" | cut -d: -f2)
  [ "$(head -n 1 <<<"$order")" = "$upper" ] && [ "$(wc -l <<<"$order")" -eq 2 ]
}
