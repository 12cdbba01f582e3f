#!/usr/bin/env bash
# The gallery's grouped shine buttons on a real display under a window manager: a press
# latches a button of group 1, a press on another moves the latch to it, and the accelerator
# key of a group 2 button toggles it. The gallery prints every grouped click with the Down
# state of all grouped buttons.
. "$(dirname "$0")/harness.sh"
gallery=$1
start_xvfb
start_wm openbox
start_program "$gallery"
wait_for_line '^ready$'
window=$(find_window 'Pipsnip gallery')

# centre <caption>: the button's centre on screen, as the gallery printed it.
centre() { awk -v c="$1" '$1 == "button" && $2 == c { print $3, $4; exit }' "$E2E_TMP/program.log"; }

# click_at <x> <y>: a left click there, once the pointer stands there.
click_at() {
  xdotool mousemove --sync "$1" "$2"
  xdotool click 1
}

read -r x y < <(centre '&One')
click_at "$x" "$y"
wait_for_line '^clicked &One: &One=1 &Two=0 T&hree=0 &Bold=0 &Italic=0$'
read -r x y < <(centre '&Two')
click_at "$x" "$y"
wait_for_line '^clicked &Two: &One=0 &Two=1 T&hree=0 &Bold=0 &Italic=0$'

# The accelerator reaches the window that has the keyboard.
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key --window "$window" b
wait_for_line '^clicked &Bold: &One=0 &Two=1 T&hree=0 &Bold=1 &Italic=0$'
echo "press, group change and accelerator seen"
