# Sourced by the end-to-end tests that run the programs without a display: the headless
# backend and a private work folder, removed on every exit (made writable first, as some tests
# take rights away).
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
work=$(mktemp -d)
# A cache folder of the test's own, apart from the work folder whose files tests count: no run
# depends on what an earlier one kept.
XDG_CACHE_HOME=$(mktemp -d)
export XDG_CACHE_HOME
trap 'chmod -R u+w "$work"; rm -rf "$work" "$XDG_CACHE_HOME"' EXIT
export PIPSNIP_BACKEND=headless
# The Japanese originals, whatever the desktop's language (tests of the translations set their own).
export LC_ALL=C.UTF-8
unset LANGUAGE
