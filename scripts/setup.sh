#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the programs need; does nothing
# for packages that are already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg62-turbo-dev liblcms2-dev zlib1g-dev libfreetype-dev libfontconfig-dev libpixman-1-dev
  libpng-dev libwebp-dev libheif-dev libde265-0 libdav1d6 libaom3 libheif-examples libgif-dev libtiff-dev libtiff-tools webp python3
  fonts-ipafont-gothic fonts-dejavu-core
  qt6-base-dev libgl-dev libxcb1-dev libwayland-dev
  xvfb xdotool x11-utils x11-apps imagemagick libvips-tools openbox xfwm4 dbus weston qt6-wayland at-spi2-core python3-gi gir1.2-atspi-2.0
  desktop-file-utils dpkg-dev file mailcap xdg-utils libglib2.0-bin shared-mime-info valgrind time
  # the message catalogues: msgfmt builds them, xgettext checks that every shown text is in them
  gettext
  # the tests run the programs in Japanese and English locales (generated below)
  locales
  libcanberra-dev libcanberra-pulse sound-theme-freedesktop
  # The desktops the end-to-end tests run the programs under, and what they record the sound with.
  mutter kwin-x11 muffin cinnamon-settings-daemon xwayland sway grim pulseaudio pulseaudio-utils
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

# The locales the language tests run the programs in.
for locale in ja_JP.UTF-8 en_US.UTF-8; do
  if ! locale -a | grep -qix "${locale/UTF-8/utf8}"; then
    echo "setup: generating the locale $locale"
    if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
    $sudo localedef -i "${locale%%.*}" -f UTF-8 "$locale"
  fi
done
