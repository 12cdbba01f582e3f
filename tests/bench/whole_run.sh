# Sourced by the whole-run benchmarks: the tools they need, a work folder removed on exit, the
# headless program's environment, and their test pictures.

# require_bench_tools <path...>: each must be there and runnable.
require_bench_tools() {
  local tool
  for tool in "$@"; do
    [ -x "$tool" ] || { echo "missing: $tool (build the heart edition; scripts/setup.sh installs the rest)" >&2; exit 2; }
  done
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PIPSNIP_BACKEND=headless PIPSNIP_MINUTE=45
unset DISPLAY WAYLAND_DISPLAY

# plasma_picture <file> <width> <height> [convert options]: plasma at a quarter of the size,
# enlarged, with a little noise: smooth fields and detail.
plasma_picture() {
  local file=$1 w=$2 h=$3
  shift 3
  /usr/bin/convert -seed 7 -size "$((w / 4))x$((h / 4))" plasma:fractal -resize "${w}x${h}!" \
    -attenuate 0.3 +noise Gaussian -quality 92 "$@" "$file"
}

square() {  # the middle square of a w x h picture, at most 600 x 600: side, left, top
  side=$(( $1 < $2 ? $1 : $2 ))
  side=$(( side < 600 ? side : 600 ))
  left=$(( ($1 - side) / 2 ))
  top=$(( ($2 - side) / 2 ))
}
median() {  # median of column $2 of file $1
  sort -g -k"$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}
