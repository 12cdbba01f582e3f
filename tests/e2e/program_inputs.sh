# Sourced by the program's end-to-end tests (e2e_program*.sh): the pictures they drop, whose
# paths hold blanks and full-width characters, a folder the program may not write to, and (on
# X11) the comparison of a box with the one the probe shows.

# make_pictures <folder>: a 800 x 500 JPEG and a 450 x 700 BMP in a new folder.
make_pictures() {
  mkdir -p "$1"
  convert -size 800x500 gradient:orange-navy -quality 92 "$1/港の　夕日 1.jpg"
  convert -size 450x700 gradient:red-green "BMP3:$1/ハート　絵.BMP"
}

# make_locked_folder <folder> <picture>: a new folder holding a copy of the picture, in which
# the program $program, started as "${RUN_LOCKED[@]}" followed by its arguments, cannot create
# files. Root may write anywhere, so a root run uses the unprivileged user nobody instead, on a
# copy of the program beside the folder: nobody may not be able to reach the build (a checkout
# under /root).
make_locked_folder() {
  mkdir -p "$1"
  cp "$2" "$1/"
  chmod 755 "$(dirname "$1")"
  if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$1"
    local copy
    copy=$(copy_program "$(dirname "$1")/program")
    RUN_LOCKED=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp "$copy")
  else
    chmod 555 "$1"
    RUN_LOCKED=("$program")
  fi
}

# copy_program <folder>: copies $program into <folder> with what it finds beside its own folder
# (the Qt module, the catalogues), readable by anyone; prints the copy's path.
copy_program() {
  local build part
  build=$(dirname "$(dirname "$(realpath "$program")")")
  mkdir -p "$1/app"
  cp "$program" "$1/app/"
  for part in lib/pipsnip share/locale; do
    if [ -d "$build/$part" ]; then
      mkdir -p "$1/$(dirname "$part")"
      cp -r "$build/$part" "$1/$part"
    fi
  done
  chmod -R a+rX "$1"
  echo "$1/app/$(basename "$program")"
}

# same_box <program's box window> <icon> <text>: the program's box equals, pixel for pixel, a
# box that $probe (programprobe) shows with that text and the caption $title (once both are
# painted; the probe's box is moved off the program's, so that neither capture reads the
# other). Leaves the program's box open.
same_box() {
  "$probe" box "$title" "$2" "$3" >"$E2E_TMP/probe.log" 2>&1 &
  local probe_pid=$!
  E2E_PIDS+=("$probe_pid")
  local id="" deadline=$((SECONDS + 10))
  until [ -n "$id" ]; do
    id=$(xdotool search --name "^$title\$" 2>/dev/null | grep -vx "$1" | head -n 1 || true)
    [ "$SECONDS" -lt "$deadline" ] || fail "the probe's box did not appear"
    [ -n "$id" ] || sleep 0.02
  done
  xdotool windowmove "$id" 0 0
  # Both boxes painted: a machine busy with other tests may take seconds more for the probe's.
  local diff
  deadline=$((SECONDS + 20))
  until import -window "$1" -depth 8 "ppm:$E2E_TMP/box-program.ppm" &&
      import -window "$id" -depth 8 "ppm:$E2E_TMP/box-probe.ppm" &&
      diff=$(compare -metric AE "$E2E_TMP/box-program.ppm" "$E2E_TMP/box-probe.ppm" null: 2>&1 || true) &&
      [ "$diff" = "0" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the box does not show '$3' ($diff pixels differ)"
    sleep 0.05
  done
  kill "$probe_pid" 2>/dev/null || true
}
