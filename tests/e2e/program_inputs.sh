# Sourced by the program's end-to-end tests (e2e_program*.sh): the pictures they drop, whose
# paths hold blanks and full-width characters, and a folder the program may not write to.

# make_pictures <folder>: a 800 x 500 JPEG and a 450 x 700 BMP in a new folder.
make_pictures() {
  mkdir -p "$1"
  convert -size 800x500 gradient:orange-navy -quality 92 "$1/港の　夕日 1.jpg"
  convert -size 450x700 gradient:red-green "BMP3:$1/ハート　絵.BMP"
}

# make_locked_folder <folder> <picture>: a new folder holding a copy of the picture, in which
# the program, started with "${RUN_AS[@]}" in front, cannot create files. Root may write
# anywhere, so a root run uses the unprivileged user nobody instead.
make_locked_folder() {
  mkdir -p "$1"
  cp "$2" "$1/"
  chmod 755 "$(dirname "$1")"
  if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$1"
    RUN_AS=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp)
  else
    chmod 555 "$1"
    RUN_AS=()
  fi
}
