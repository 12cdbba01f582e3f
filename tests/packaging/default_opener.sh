#!/usr/bin/env bash
# Installing the package never makes an edition the default opener of a picture type that
# another program opens. The package is installed with dpkg into a root folder beside a
# stand-in picture viewer registered for JPEG and BMP, whose name sorts after the editions'; the
# folder's desktop database, MIME database and mailcap are then rebuilt as the triggers of
# desktop-file-utils, shared-mime-info and mailcap do. Then, with the desktop searched only
# there: xdg-mime and GIO answer the viewer for JPEG and BMP, xdg-mime answers no edition for a
# type nobody else claims, GIO still lists the editions for the types, run-mailcap views JPEG
# and BMP with the viewer and lists each edition for each of its types. Purging the package
# leaves no trace in the rebuilt databases.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in cpack dpkg dpkg-deb update-mime run-mailcap perl update-desktop-database update-mime-database \
            xdg-mime gio; do
  command -v "$tool" >/dev/null || fail "missing $tool (scripts/setup.sh installs it)"
done
[ -f /usr/share/mime/packages/freedesktop.org.xml ] || fail "no shared-mime-info (scripts/setup.sh installs it)"

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack did not build the package"; }
root=$work/root
apps=$root/usr/share/applications
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers" \
  "$root/usr/bin" "$apps" "$root/usr/share/mime/packages" "$root/usr/lib/mime/packages" "$root/etc" "$work/home"
cp /var/lib/dpkg/status "$root/var/lib/dpkg/status"
touch "$root/var/lib/dpkg/available"
dpkg_root() { dpkg --root="$root" --log=/dev/null "$@" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg $*"; }; }

# What a desktop brings before the package: the standard MIME types, and a picture viewer.
cp /usr/share/mime/packages/freedesktop.org.xml "$root/usr/share/mime/packages/"
[ -f /usr/lib/mime/mailcap ] && cp /usr/lib/mime/mailcap "$root/usr/lib/mime/"
printf '#!/bin/sh\n' >"$root/usr/bin/viewer"
chmod +x "$root/usr/bin/viewer"
cat >"$apps/viewer.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Viewer
Exec=viewer %f
MimeType=image/jpeg;image/bmp;
ENTRY

# Debian's update-mime on the root: the same script with its folders moved there.
sed -e "s|\"/etc/|\"$root/etc/|; s|\"/usr/lib/mime|\"$root/usr/lib/mime|; s|\"/usr/share/applications\"|\"$apps\"|" \
  "$(command -v update-mime)" >"$work/update-mime"
grep -q "$root/usr/lib/mime/packages" "$work/update-mime" || fail "update-mime's folders were not found in it"
triggers() {
  update-desktop-database "$apps"
  update-mime-database "$root/usr/share/mime" >/dev/null 2>&1
  perl "$work/update-mime"
}
# The desktop as a program in a session sees it, searched only in the root.
desktop() {
  env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$work/home" LC_ALL=C.UTF-8 XDG_DATA_DIRS="$root/usr/share" \
    XDG_CONFIG_DIRS="$root/etc/xdg" "$@"
}
# registered <type>: the applications GIO lists for the type, one a line.
registered() {
  local listing
  listing=$(desktop gio mime "$1")
  awk '/^Registered applications:/ { on = 1; next } /^[^\t]/ { on = 0 } on { sub(/^\t/, ""); print }' <<<"$listing"
}

dpkg_root -i "$work"/out/pipsnip_*.deb
triggers
for type in image/jpeg image/bmp; do
  default=$(desktop xdg-mime query default "$type")
  [ "$default" = viewer.desktop ] || fail "xdg-mime opens $type with '$default'"
  listing=$(desktop gio mime "$type")
  grep -qx "Default application for “$type”: viewer.desktop" <<<"$listing" ||
    { echo "$listing"; fail "GIO does not open $type with the viewer"; }
  listed=$(registered "$type")
  for suit in heart clover spade; do
    grep -qx "pipsnip-$suit.desktop" <<<"$listed" || fail "GIO does not list pipsnip-$suit for $type"
  done
done
default=$(desktop xdg-mime query default image/png)
[ -z "$default" ] || fail "xdg-mime opens PNG, which no other program claims, with '$default'"
grep -qx pipsnip-heart.desktop <<<"$(registered image/png)" || fail "GIO does not list pipsnip-heart for PNG"
echo "xdg-mime and GIO: the viewer for JPEG and BMP, no edition for PNG; the editions listed for all three"

mailcap=$root/etc/mailcap
for suit in heart clover spade; do
  for type in image/jpeg image/bmp image/png image/webp image/heic image/heif image/avif image/gif image/tiff; do
    grep -q "^$type; pipsnip-$suit %s;" "$mailcap" || fail "no mailcap line for pipsnip-$suit and $type"
  done
done
for ext in jpg bmp; do
  : >"$work/picture.$ext"  # the entries test for a display; none is opened
  command=$(DISPLAY=:0 MAILCAPS=$mailcap run-mailcap --action=view --norun "$work/picture.$ext" 2>&1)
  [[ "$command" == viewer* ]] || { cat "$mailcap"; fail "a .$ext picture is viewed with: $command"; }
done
# A picture nobody else views goes to an edition on an X or a Wayland display, never without one.
: >"$work/picture.png"
for display in "DISPLAY=:0" "WAYLAND_DISPLAY=wayland-0"; do
  command=$(env -u DISPLAY -u WAYLAND_DISPLAY "$display" MAILCAPS=$mailcap run-mailcap --action=view --norun \
    "$work/picture.png" 2>&1)
  [[ "$command" == pipsnip-* ]] || fail "with $display a .png picture is viewed with: $command"
done
command=$(env -u DISPLAY -u WAYLAND_DISPLAY MAILCAPS=$mailcap run-mailcap --action=view --norun "$work/picture.png" 2>&1 || true)
[[ "$command" != pipsnip-* ]] || fail "without a display a .png picture is viewed with: $command"
echo "mailcap: the viewer first for JPEG and BMP, the editions listed after it and only with a display"

dpkg_root --purge pipsnip
triggers
left=$(grep -rl pipsnip "$root" --exclude-dir=dpkg || true)
[ -z "$left" ] || fail "after purging, still mentioning pipsnip: $left"
[ "$(desktop xdg-mime query default image/jpeg)" = viewer.desktop ] || fail "after purging, JPEG has lost its viewer"
echo "purged: nothing left in the desktop, MIME and mailcap databases"
