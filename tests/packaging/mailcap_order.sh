#!/usr/bin/env bash
# The package's mailcap lines: Debian's update-mime, run on the package's files next to a
# stand-in picture viewer registered for the same types, puts the viewer first for every type
# the editions claim (run-mailcap views a JPEG or BMP with the viewer, not an edition), and
# still lists each edition for each of its types.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in cpack dpkg-deb update-mime run-mailcap perl; do
  command -v "$tool" >/dev/null || fail "missing $tool (scripts/setup.sh installs it)"
done

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack did not build the package"; }
root=$work/root
dpkg-deb -x "$work"/out/pipsnip_*.deb "$root"
apps=$root/usr/share/applications

# The viewer's name sorts after the editions', as update-mime reads entries in name order.
cat >"$apps/zz-viewer.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Viewer
Exec=zz-viewer %f
MimeType=image/jpeg;image/bmp;
ENTRY

# Debian's update-mime, run on the scratch root: the same script with its folders moved there.
mkdir -p "$root/etc"
[ -f /usr/lib/mime/mailcap ] && cp /usr/lib/mime/mailcap "$root/usr/lib/mime/"
sed -e "s|\"/etc/|\"$root/etc/|; s|\"/usr/lib/mime|\"$root/usr/lib/mime|; s|\"/usr/share/applications\"|\"$apps\"|" \
  "$(command -v update-mime)" >"$work/update-mime"
grep -q "$root/usr/lib/mime/packages" "$work/update-mime" || fail "update-mime's folders were not found in it"
perl "$work/update-mime"
mailcap=$root/etc/mailcap

for suit in heart clover spade; do
  types=$(sed -n 's/^MimeType=//p' "$apps/pipsnip-$suit.desktop" | tr ';' '\n' | grep .)
  for type in $types; do
    grep -q "^$type; pipsnip-$suit %s;" "$mailcap" || fail "no mailcap line for pipsnip-$suit and $type"
  done
done
for ext in jpg bmp; do
  : >"$work/picture.$ext"  # the entries test for a display; none is opened
  command=$(DISPLAY=:0 MAILCAPS=$mailcap run-mailcap --action=view --norun "$work/picture.$ext" 2>&1)
  [[ "$command" == zz-viewer* ]] || { cat "$mailcap"; fail "a .$ext picture is viewed with: $command"; }
done
echo "mailcap: the viewer first for JPEG and BMP, the editions listed after it"
