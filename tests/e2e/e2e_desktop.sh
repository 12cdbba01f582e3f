#!/usr/bin/env bash
# The bell and opening an address on a desktop without a browser end cleanly.
. "$(dirname "$0")/harness.sh"
demo=$1
start_xvfb
start_program "$demo" desktop
wait_for_exit 20
cat "$E2E_TMP/program.log"
[ "$E2E_STATUS" -eq 0 ] || fail "the demo ended with $E2E_STATUS"
grep -q '^alive$' "$E2E_TMP/program.log" || fail "the demo did not get past opening the address"
