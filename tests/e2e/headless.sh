# Sourced by the end-to-end tests that run the programs without a display: the headless
# backend and a private work folder, removed on every exit (made writable first, as some tests
# take rights away).
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
export PIPSNIP_BACKEND=headless
# A cache folder of the test's own: no run depends on what an earlier one kept.
export XDG_CACHE_HOME="$work/cache"
