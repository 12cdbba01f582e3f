#!/usr/bin/env bash
# A shaped window with a region-cut child: the screen shows the backing store pixel for pixel
# inside the window's shape, at the window's position, and the root window outside it.
. "$(dirname "$0")/harness.sh"
demo=$1
start_xvfb
start_program "$demo" shape
wait_for_line '^ready$'
find_window 'Pipsnip shape demo' >/dev/null
check_screen "$demo" shape
grep -q '^backend qt$' "$E2E_TMP/program.log" || fail "the demo did not run on Qt"
