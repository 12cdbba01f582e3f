#!/usr/bin/env bash
# An install into a staging folder (DESTDIR) holds exactly the programs, the Qt backend module,
# the desktop entries, the icons and the message catalogues, below the prefix and nowhere else;
# the installed programs find their catalogues there.
set -euo pipefail
build=$1
expected=$(dirname "$0")/installed-files.txt
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR=$stage cmake --install "$build" --prefix /usr >"$stage.log" 2>&1 \
  || { cat "$stage.log"; rm -f "$stage.log"; exit 1; }
rm -f "$stage.log"

(cd "$stage" && find . ! -type d | sed 's|^\./usr/||' | LC_ALL=C sort) | diff -u "$expected" -
for program in "$stage"/usr/bin/*; do
  [ -x "$program" ] || { echo "not executable: $program"; exit 1; }
done

notice=$(LC_ALL=en_US.UTF-8 PIPSNIP_BACKEND=headless "$stage/usr/bin/pipsnip-heart" 2>&1 | grep 'message box' | head -n 1)
[ "$notice" = "pipsnip: message box [Pipsnip ×4] (none) Drop a picture file onto the program's icon. | [OK] -> OK" ] ||
  { echo "the installed program in English showed: $notice"; exit 1; }

# The programs load the Qt backend from the install tree only when a display is there: without
# one no Qt library is mapped; asked for Qt, the module is found and reports the missing display.
. "$(dirname "$0")/qt_module_check.sh"
check_qt_module "$stage/usr/bin/pipsnip-heart"
