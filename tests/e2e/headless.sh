# Sourced by the end-to-end tests that run the programs without a display: the headless
# backend and a private work folder, removed on every exit (made writable first, as some tests
# take rights away).
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
export PIPSNIP_BACKEND=headless
