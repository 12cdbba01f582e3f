#!/usr/bin/env bash
# The three edition programs, each on its own, stamp the same picture on the headless desktop:
# three files side by side beside it, one per edition, each reported in its edition's words.
# Arguments: the heart, clover and spade programs.
. "$(dirname "$0")/headless.sh"
samples=$(cd "$(dirname "$0")/../../samples" && pwd)

cp "$samples/harbour.jpg" "$work/"
programs=("$@")
names=(ルビナ ミドナ ソルナ)
for i in 0 1 2; do
  program=${programs[i]}
  status=0
  timeout 60 "$program" "$work/harbour.jpg" >"$work/run-$i.log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { cat "$work/run-$i.log"; fail "$program exited with $status"; }
  grep -q " の${names[i]}形式で保存しました。" "$work/run-$i.log" \
    || { cat "$work/run-$i.log"; fail "$program did not report in its edition's words"; }
done

expected=$(printf '%s\n' harbour.jpg "ソルナ ～ harbour.jpg" "ミドナ ～ harbour.jpg" "ルビナ ～ harbour.jpg" | LC_ALL=C sort)
actual=$(cd "$work" && ls -1 | grep -v '\.log$' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "the folder holds: $actual"
for name in ルビナ ミドナ ソルナ; do
  file="$work/$name ～ harbour.jpg"
  [ "$(head -c 3 "$file" | od -An -tx1 | tr -d ' ')" = ffd8ff ] || fail "$file is not a JPEG"
done
# Each edition cuts its own suit, so no two files are the same.
! cmp -s "$work/ルビナ ～ harbour.jpg" "$work/ミドナ ～ harbour.jpg" || fail "heart and clover saved the same picture"
! cmp -s "$work/ミドナ ～ harbour.jpg" "$work/ソルナ ～ harbour.jpg" || fail "clover and spade saved the same picture"
