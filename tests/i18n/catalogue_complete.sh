#!/usr/bin/env bash
# A catalogue is complete: msgfmt accepts it with its checks (formats, header), and it has no
# untranslated and no fuzzy entry.
# Argument: the catalogue (.po).
set -euo pipefail
report=$(msgfmt --check --statistics -o /dev/null "$1" 2>&1) || { echo "$report"; exit 1; }
echo "$1: $report"
if grep -Eq 'untranslated|fuzzy' <<<"$report"; then
  echo "FAIL: $1 is not complete"
  exit 1
fi
