#!/usr/bin/env bash
# Each edition's desktop entry passes desktop-file-validate without a word, and starts its own
# program with the dropped or opened pictures' paths, each as one argument, no shell in between.
# Its name, generic name and comment are English, each with a Japanese one under [ja]; the names
# are the edition's window caption and its English translation.
set -euo pipefail
for tool in desktop-file-validate msggrep; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup.sh tests" >&2; exit 1; }
done
entries=$1
source=$entries/..
status=0
for suit in heart clover spade; do
  entry=$entries/pipsnip-$suit.desktop
  if ! report=$(desktop-file-validate "$entry" 2>&1) || [ -n "$report" ]; then
    echo "$entry: ${report:-rejected}"
    status=1
  fi
  caption=$(sed -n 's/^ *TResourceString(N_("\(.*でカット！\)")),$/\1/p' "$source/editions/$suit/EditionTexts.cpp")
  english=$(msggrep --no-wrap --msgid -F -e "$caption" "$source/po/en.po" | sed -n 's/^msgstr "\(..*\)"$/\1/p')
  [ -n "$caption" ] && [ -n "$english" ] || { echo "$suit: no caption or no English caption"; status=1; }
  for key in GenericName Comment GenericName'\[ja\]' Comment'\[ja\]'; do
    grep -q "^$key=." "$entry" || { echo "$entry: no $key"; status=1; }
  done
  for line in "Name=$english" "Name[ja]=$caption" "Type=Application" "Exec=pipsnip-$suit %F" "Icon=pipsnip-$suit" \
              "MimeType=image/x-pipsnip-picture;"; do
    grep -qxF "$line" "$entry" || { echo "$entry: no line '$line'"; status=1; }
  done
done
exit "$status"
