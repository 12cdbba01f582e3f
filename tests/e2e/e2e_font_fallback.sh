#!/usr/bin/env bash
# The heart edition headless with a font set-up of the test's own (FONTCONFIG_FILE) in which
# a font file is damaged after fontconfig indexed it: the run falls back to the next font
# fontconfig gives and saves the stamp with one report, as with the fonts intact, and the
# font answers it kept no longer name the damaged file. With every font damaged, the run shows
# one error, saves nothing and ends with status 1.
# Argument: the program.
. "$(dirname "$0")/headless.sh"
program=$1
export PIPSNIP_SCREEN=1280x800 PIPSNIP_MINUTE=45
require_tools convert identify touch truncate
. "$(dirname "$0")/program_inputs.sh"

# In a folder of its own: the folders of fontconfig's files must stay unchanged for the run's
# answers to be kept.
fc=$work/fc
fonts=$fc/fonts
mkdir -p "$fonts" "$fc/cache"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf "$fonts/"
cat >"$fc/fonts.conf" <<CONF
<?xml version="1.0"?>
<fontconfig><dir>$fonts</dir><cachedir>$fc/cache</cachedir></fontconfig>
CONF
export FONTCONFIG_FILE=$fc/fonts.conf XDG_CONFIG_HOME=$fc/config
pics="$work/写真"
make_pictures "$pics"
picture="$pics/港の　夕日 1.jpg"
saved="$pics/ルビナ ～ 港の　夕日 1.jpg"
answers="$XDG_CACHE_HOME/pipsnip/font-matches"
saved_box="pipsnip: message box [ピップスニップ×４] (none) 500 x 500 のルビナ形式で保存しました。 | [OK] -> OK"

# stamp <status>: one run; its status must be this, and the program's lines are left in $work/run.log.
stamp() {
  local status=0
  rm -f "$saved"
  timeout 60 "$program" "$picture" >"$work/run.log" 2>&1 || status=$?
  [ "$status" -eq "$1" ] || { cat "$work/run.log"; fail "the run ended with $status, not $1"; }
}
lines() { grep '^pipsnip: ' "$work/run.log" | grep -v backend || true; }
# damage <font file>: cut short in place, its folder's time kept, so that fontconfig's index
# still lists it.
damage() {
  touch -r "$fonts" "$work/stamp"
  truncate -s 2000 "$1"
  touch -r "$work/stamp" "$fonts"
}
# Not one colour: the stamp shows the picture (a run that could not draw saved white).
drawn() { [ "$(convert "$saved" -format '%[fx:standard_deviation > 0.02]' info:)" = 1 ]; }

# A first run makes fontconfig's index; dated back, as files are that were not changed just
# now, the second keeps its answers.
stamp 0
find "$fc" -exec touch -d '-1 minute' {} +
stamp 0
[ "$(lines)" = "pipsnip: beep
$saved_box" ] || fail "with the fonts intact the run printed: $(lines)"
drawn || fail "with the fonts intact the stamp is blank"
cp "$saved" "$work/intact.jpg"
used=$(grep -o 'DejaVuS[a-zA-Z]*\.ttf' "$answers" | head -n 1)
[ -n "$used" ] || fail "the kept answers name no font: $(cat "$answers")"
echo "fonts intact: saved with $used"

damage "$fonts/$used"
stamp 0
[ "$(lines)" = "pipsnip: beep
$saved_box" ] || fail "with $used damaged the run printed: $(lines)"
drawn || fail "with $used damaged the stamp is blank"
[ "$(identify -format '%m %wx%h' "$saved")" = "JPEG 500x500" ] || fail "the stamp is not a 500 x 500 JPEG"
! grep -q "$used" "$answers" 2>/dev/null || fail "the kept answers still name the damaged $used"
echo "$used damaged: the next font taken, one report, saved, its answer dropped"

for font in "$fonts"/*.ttf; do damage "$font"; done
stamp 1
[ "$(lines | wc -l)" -eq 1 ] && lines | grep -q '^pipsnip: message box \[ピップスニップ×４\] (error) ' ||
  fail "with every font damaged the run printed: $(lines)"
[ ! -e "$saved" ] || fail "with every font damaged a stamp was saved"
echo "every font damaged: one error ($(lines | sed 's/.*(error) //; s/ |.*//')), nothing saved, status 1"
