#!/usr/bin/env bash
# Each edition's desktop entry passes desktop-file-validate without a word, and starts its own
# program with the dropped or opened pictures' paths, each as one argument, no shell in between.
set -euo pipefail
entries=$1
status=0
for suit in heart clover spade; do
  entry=$entries/pipsnip-$suit.desktop
  if ! report=$(desktop-file-validate "$entry" 2>&1) || [ -n "$report" ]; then
    echo "$entry: ${report:-rejected}"
    status=1
  fi
  for line in "Type=Application" "Exec=pipsnip-$suit %F" "Icon=pipsnip-$suit" \
              "MimeType=image/x-pipsnip-picture;"; do
    grep -qxF "$line" "$entry" || { echo "$entry: no line '$line'"; status=1; }
  done
done
exit "$status"
