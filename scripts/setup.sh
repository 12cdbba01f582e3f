#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the programs need; does nothing
# for packages that are already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg62-turbo-dev liblcms2-dev zlib1g-dev libfreetype-dev libfontconfig-dev libpixman-1-dev
  libpng-dev zlib1g-dev libwebp-dev libheif-dev libde265-0 libdav1d6 libaom3 libheif-examples libgif-dev libtiff-dev libtiff-tools webp python3
  fonts-ipafont-gothic fonts-dejavu-core
  qt6-base-dev libgl-dev libxcb1-dev libwayland-dev
  xvfb xdotool x11-utils x11-apps imagemagick libvips-tools openbox xfwm4 dbus weston qt6-wayland at-spi2-core python3-gi gir1.2-atspi-2.0
  desktop-file-utils dpkg-dev file mailcap xdg-utils libglib2.0-bin shared-mime-info valgrind time
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
