#!/usr/bin/env bash
# Installs the Debian packages that are missing; does nothing for packages already there.
#   setup.sh programs   what building and running the three programs and the Qt module needs
#   setup.sh tests      that and what the tests, benchmarks and fuzzers need besides (the default)
set -euo pipefail

# Where a package goes: a library the programs link or open, a tool the programs' build runs,
# or anything the programs need at run time (fonts, Qt's platforms, sound) belongs to
# `programs`. A package only the tests, benchmarks, fuzzers, fixtures or end-to-end desktops
# use (window managers, compositors, screen grabbers, peers for the benchmarks) belongs to
# `tests`. One package a line, under the group it serves.
programs=(
  # compiler and build tools (build.sh uses ccache when it is there); Ninja builds, so no make
  g++
  cmake
  ninja-build
  pkg-config
  ccache
  # pictures and colour
  libjpeg62-turbo-dev
  libpng-dev
  libwebp-dev
  libheif-dev
  libde265-dev
  libdav1d6
  libaom3
  libgif-dev
  libtiff-dev
  liblcms2-dev
  zlib1g-dev
  # text
  libfreetype-dev
  libfontconfig-dev
  fonts-ipafont-gothic
  # the Qt backend: X and Wayland
  qt6-base-dev
  qt6-wayland
  libgl-dev
  libxcb1-dev
  libwayland-dev
  # opening the information page in the browser
  xdg-utils
  # the message catalogues: msgfmt builds them
  gettext
  # the beep: a sound of the desktop's sound theme through its sound server; a desktop with
  # one has libcanberra-pulse already, and without it the programs ring the display's bell
  libcanberra-dev
  sound-theme-freedesktop
)

tests=(
  # test, benchmark and fuzzer builds
  git
  clang
  libclang-rt-14-dev
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libpixman-1-dev
  valgrind
  time
  # fixtures: encoders and the fonts the text tests compare
  libheif-examples
  libtiff-tools
  webp
  python3
  imagemagick
  libvips-tools
  libjpeg-turbo-progs
  fonts-dejavu-core
  # end-to-end desktops: X server, window managers, compositors, accessibility bus
  xvfb
  xdotool
  x11-utils
  x11-apps
  openbox
  xfwm4
  weston
  dbus
  at-spi2-core
  python3-gi
  gir1.2-atspi-2.0
  # packaging: desktop entries, the Debian package, default openers
  desktop-file-utils
  dpkg-dev
  file
  mailcap
  libglib2.0-bin
  shared-mime-info
  # languages: xgettext checks that every shown text is marked; the programs run in Japanese
  # and English locales (generated below)
  locales
  # the desktops the end-to-end tests run the programs under, and the sound server they
  # record the beep from
  mutter
  kwin-x11
  muffin
  cinnamon-settings-daemon
  xwayland
  sway
  grim
  pulseaudio
  pulseaudio-utils
  # libcanberra's bridge to PulseAudio: it needs the sound server itself, some 70 packages
  libcanberra-pulse
)

case "${1:-tests}" in
  programs) packages=("${programs[@]}") ;;
  tests) packages=("${programs[@]}" "${tests[@]}") ;;
  *) echo "usage: setup.sh [programs|tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  # dpkg syncs every file it unpacks; on disks where a sync costs milliseconds that alone takes
  # minutes for Qt and Mesa. Without the syncs, as Debian's container images install: a crash
  # mid-install is mended by running this again.
  $sudo apt-get install -y -qq --no-install-recommends \
    -o Dpkg::Options::=--force-unsafe-io "${missing[@]}" >/dev/null
fi

if [ "${1:-tests}" = tests ]; then
  # The locales the language tests run the programs in.
  for locale in ja_JP.UTF-8 en_US.UTF-8; do
    if ! locale -a | grep -qix "${locale/UTF-8/utf8}"; then
      echo "setup: generating the locale $locale"
      if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
      $sudo localedef -i "${locale%%.*}" -f UTF-8 "$locale"
    fi
  done
fi
