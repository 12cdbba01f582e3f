#!/usr/bin/env bash
# The gallery's grouped shine buttons on a real display under a window manager: a press
# latches a button of group 1, a press on another moves the latch to it, and the accelerator
# key of a group 2 button toggles it. The gallery prints every grouped click with the Down
# state of all grouped buttons. Then the shaped panel's popup menu: a context click shows it
# as a real window, and an item chosen with the pointer runs its OnClick, which resets the
# count that an action button raised.
. "$(dirname "$0")/harness.sh"
gallery=$1
start_xvfb
start_wm openbox
start_program "$gallery"
wait_for_line '^ready$'
window=$(find_window 'Pipsnip gallery')

# centre <caption>: the button's centre on screen, as the gallery printed it.
centre() { awk -v c="$1" '$1 == "button" && $2 == c { print $3, $4; exit }' "$E2E_TMP/program.log"; }
# place <what>: the point the gallery printed on a line starting with that word.
place() { awk -v w="$1" '$1 == w { print $2, $3; exit }' "$E2E_TMP/program.log"; }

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

read -r x y < <(place counter)
click_at "$x" "$y"
wait_for_line '^Count 1$'

# menu_window: the gallery's visible window other than its main one: the open popup menu.
menu_window() {
  local w
  for w in $(xdotool search --onlyvisible --class '^pipsnip-gallery$' 2>/dev/null); do
    [ "$w" != "$window" ] && { echo "$w"; return 0; }
  done
  return 1
}
read -r x y < <(place panel)
xdotool mousemove --sync "$x" "$y"
xdotool click 3
poll 10 "no popup menu after the context click" menu_window >/dev/null
geometry "$(menu_window)"
# Two items with a separator between them: the first fills the menu's top quarter.
click_at $((X + WIDTH / 2)) $((Y + HEIGHT / 4))
wait_for_line '^menu &Reset the count: Count 0$'
poll 10 "the popup menu stayed open" bash -c "! xdotool search --onlyvisible --class '^pipsnip-gallery$' | grep -vx '$window' >/dev/null"
echo "popup menu item chosen"
