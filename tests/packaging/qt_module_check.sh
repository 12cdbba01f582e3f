# check_qt_module <program>: run without a display, the program maps no Qt library (nor a
# format library opened on its first picture) and says it runs headless; with PIPSNIP_BACKEND=qt it finds the Qt backend module beside it (so the
# library loader maps Qt) and reports only that the display cannot be opened.
check_qt_module() {
  local program=$1 log
  log=$(mktemp)
  env -u DISPLAY -u WAYLAND_DISPLAY -u PIPSNIP_BACKEND LD_DEBUG=files timeout 60 "$program" \
    >"$log" 2>&1 || true
  if grep -q 'file=libQt6' "$log"; then
    grep 'file=libQt6' "$log" | head -3
    rm -f "$log"
    echo "FAIL: $program mapped Qt without a display" >&2
    return 1
  fi
  # Nor a format library that waits for its first picture.
  if grep -Eq 'file=lib(heif|tiff|webp|webpdemux|gif)\.' "$log"; then
    grep -Eo 'file=lib(heif|tiff|webp|webpdemux|gif)\.[^ ]*' "$log" | sort -u
    rm -f "$log"
    echo "FAIL: $program mapped a format library without a picture" >&2
    return 1
  fi
  grep -q '^pipsnip: no display can be opened; using the headless backend$' "$log" \
    || { cat "$log"; rm -f "$log"; echo "FAIL: $program did not say it runs headless" >&2; return 1; }
  env -u DISPLAY -u WAYLAND_DISPLAY PIPSNIP_BACKEND=qt LD_DEBUG=files timeout 60 "$program" \
    >"$log" 2>&1 || true
  grep -q 'file=libQt6Widgets' "$log" \
    || { grep '^pipsnip' "$log"; rm -f "$log"; echo "FAIL: $program did not load the Qt backend module" >&2; return 1; }
  grep -q '^pipsnip: PIPSNIP_BACKEND=qt but no X or Wayland display can be opened' "$log" \
    || { grep '^pipsnip' "$log"; rm -f "$log"; echo "FAIL: $program did not report the missing display" >&2; return 1; }
  rm -f "$log"
  echo "$program: no Qt without a display; the Qt backend module found when asked for"
}
