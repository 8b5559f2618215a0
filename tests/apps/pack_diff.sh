#!/bin/sh
# `velhost pack diff` on two real builds of the sample game, checked against the files: the
# second build changes a script line, adds a script and adds a data table; the diff names those
# packs and entries only, with each pack's whole size, its patch's size, and the total a player
# on the first build downloads.
# Usage: pack_diff.sh VELHOST GAME_DIR
set -u
velhost=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cp -r "$2" "$tmp/match"
rm -rf "$tmp/match/client/Sprites" "$tmp/match/client/Sounds" "$tmp/match/client/Persistent"
game="$tmp/match"
python3 "$game/tools/make_art.py" "$game/client/Sprites/match" "$game/client/Sounds/match" \
  > /dev/null || fail "art not made"

live="$tmp/live"
out=$("$velhost" pack build "$game" "$live" 2>&1) || fail "first build: $out"
cp -r "$live" "$tmp/old"
echo "-- one line more" >> "$game/Lua/Game.lua"
echo "return {}" > "$game/Lua/Extra.lua"
printf 'ID,Name\nint,string\n1,one\n' > "$game/client/Assets/Data/extra.csv"
out=$("$velhost" pack build "$game" "$live" 2>&1) || fail "second build: $out"

diff=$("$velhost" pack diff "$tmp/old" "$live" 2>&1) || fail "pack diff exited with $?: $diff"
echo "$diff"
tag() { tr -d '\357\273\277\r' < "$1/version.txt" | awk -F' = ' -v p="$2" '$1 == p { print $2 }'; }
size() { stat -c %s "$1"; }
expected=""
total_packs=0
whole_total=0
changed=0
for pack in $(tr -d '\357\273\277\r' < "$live/version.txt" | awk -F' = ' '{ print $1 }'); do
  old=$(tag "$tmp/old" "$pack")
  new=$(tag "$live" "$pack")
  [ "$old" = "$new" ] && continue
  changed=$((changed + 1))
  whole=$(size "$live/$pack")
  patch="$live/patches/$pack/$old-$new"
  [ -f "$patch" ] || fail "no patch for $pack from $old to $new"
  grep -qx "$pack $old $new $(size "$patch") $(md5sum < "$patch" | cut -c1-32)" \
    "$live/patches.txt" || fail "the patch list does not name $patch as it is"
  echo "$diff" | grep -qx "pack $pack: changed, whole $whole bytes, patch $(size "$patch") bytes" \
    || fail "$pack: not reported with $whole and $(size "$patch") bytes"
  total_packs=$((total_packs + $(size "$patch")))
  whole_total=$((whole_total + whole))
done
# Only the script and data packs changed; the art, the sounds and the manifest did not.
[ "$changed" -eq 2 ] || fail "$changed packs changed, not 2"
[ "$(echo "$diff" | grep -c '^pack ')" -eq 2 ] || fail "other packs reported: $diff"
entries=$(echo "$diff" | grep '^  ')
[ "$entries" = "  added Assets/Lua/Extra.txt
  changed Assets/Lua/Game.txt
  added Assets/Data/extra.csv" ] || fail "entries: $entries"
unchanged=$(($(grep -c ' = ' "$live/version.txt") - 2))
echo "$diff" | grep -qx "unchanged packs: $unchanged" || fail "unchanged count"
lists=$(($(size "$live/version.txt") + $(size "$live/patches.txt")))
echo "$diff" | grep -qx "a player on the old tree downloads $((lists + total_packs)) bytes (lists $lists, packs $total_packs); without patches $((whole_total + $(size "$live/version.txt")))" \
  || fail "total"
[ "$total_packs" -lt "$whole_total" ] || fail "the patches are not smaller than the packs"
echo "pack diff: $changed packs, $total_packs bytes in patches of $whole_total whole"
