#!/usr/bin/env bash
# The Debian package: built by CPack, named pipsnip, holding exactly the install tree and
# depending on the runtime libraries and the Japanese font. It is installed with dpkg into a
# root folder whose package database is a copy of this system's (so its dependencies are
# checked against what is installed here), the heart edition is run from there headless on the
# sample picture, and purging it leaves nothing behind.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
samples=$here/../../samples
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack did not build the package"; }
debs=("$work"/out/pipsnip_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single pipsnip_*.deb: ${debs[*]}"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = pipsnip ] || fail "package name $(dpkg-deb -f "$deb" Package)"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort \
  | diff -u "$here/installed-files.txt" - || fail "the package's files differ from the install tree"
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for needed in libc6 libstdc++6 libjpeg62-turbo libfreetype6 libfontconfig1 libqt6core6 \
              libqt6gui6 libqt6widgets6 libwayland-client0 qt6-wayland libheif1 libde265-0 libtiff6 libwebp7 \
              libwebpdemux2 libgif7 liblcms2-2 fonts-ipafont-gothic libcanberra0 libcanberra-pulse sound-theme-freedesktop; do
  grep -qxF "$needed" <<<"$names" || fail "Depends lacks $needed: $depends"
done

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
cp /var/lib/dpkg/status "$root/var/lib/dpkg/status"
touch "$root/var/lib/dpkg/available"
dpkg_root() { dpkg --root="$root" --log=/dev/null "$@"; }
dpkg_root -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg could not install it"; }

mkdir "$work/pictures"
cp "$samples/harbour.jpg" "$work/pictures/"
status=0
# In English: the report from the package's catalogue, the file under its one name.
LC_ALL=en_US.UTF-8 PIPSNIP_BACKEND=headless timeout 60 "$root/usr/bin/pipsnip-heart" "$work/pictures/harbour.jpg" \
  >"$work/run.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/run.log"; fail "pipsnip-heart exited with $status"; }
output="$work/pictures/ルビナ ～ harbour.jpg"
[ -f "$output" ] || { cat "$work/run.log"; ls "$work/pictures"; fail "no $output"; }
[ "$(head -c 3 "$output" | od -An -tx1 | tr -d ' ')" = ffd8ff ] || fail "$output is not a JPEG"
grep -q "Saved in Rubina style at 600 x 600." "$work/run.log" || { cat "$work/run.log"; fail "no save report in English"; }

. "$here/qt_module_check.sh"
check_qt_module "$root/usr/bin/pipsnip-heart"

dpkg_root --purge pipsnip >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg could not purge it"; }
left=$(cd "$root" && find . -mindepth 1 ! -path './var' ! -path './var/lib' ! -path './var/lib/dpkg*')
[ -z "$left" ] || fail "left behind after purging: $left"
left=$(find "$root/var/lib/dpkg/info" -name 'pipsnip.*')
[ -z "$left" ] || fail "package records left behind: $left"
