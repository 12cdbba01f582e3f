#!/usr/bin/env bash
# A toolkit form with a notched window region and a disc-cut child: the screen shows the form's
# backing store pixel for pixel inside the window's shape, at the window's position, and the root
# window outside it; the store shows the child's paint inside the disc and the form colour around.
. "$(dirname "$0")/harness.sh"
demo=$1
start_xvfb
mkdir "$E2E_TMP/scene"
start_program "$demo" shape "$E2E_TMP/scene"
wait_for_line '^ready$'
find_window 'Pipsnip shape demo' >/dev/null
check_screen "$demo" "$E2E_TMP/scene"
grep -q '^backend qt$' "$E2E_TMP/program.log" || fail "the demo did not run on Qt"
