#!/bin/sh
# A newcomer's first hour through the command line: `velhost new`, an edit, a run, the packs
# built onto a content tree, installed with `velhost update`, and the game run from them.
# Usage: newcomer.sh VELHOST
set -u
velhost=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
game="$tmp/Sky Garden"

out=$("$velhost" new "$game" 2>&1) || fail "velhost new exited with $?: $out"
for f in Lua/Types/Vector.lua Lua/Types/Rect.lua Lua/preload.lua Lua/Game.lua velhost.json \
         packs.json input.jsonl; do
  [ -f "$game/$f" ] || fail "velhost new made no $f"
done
out=$("$velhost" new "$game" 2>&1) && fail "velhost new over a project exited 0: $out"
echo "$out" | grep -qF "is already there" || fail "no reason for the refusal: $out"

# As it comes: the title, two taps of the scripted input and Escape, no error.
out=$("$velhost" run "$game" --input "$game/input.jsonl" --fixed-dt 0.016666 --frames 300 \
  --fail-on-error --screenshot "$tmp/first.png" 2>&1) || fail "the new game exited with $?: $out"
for line in "StartGame: Sky Garden is running" "taps: 2" "Escape: quitting" "ReleaseGame: 2 taps"; do
  echo "$out" | grep -qF "$line" || fail "missing '$line' in: $out"
done
[ -s "$tmp/first.png" ] || fail "no screenshot"

# An edit, as the docs' first step asks: count taps by twos, with the docs' vector snippet.
sed -i 's/taps = taps + 1/taps = taps + 2\n  print("moved to " .. tostring(Vector3.New(1, 2, 3)))/' "$game/Lua/Game.lua"
out=$("$velhost" run "$game" --input "$game/input.jsonl" --fixed-dt 0.016666 --frames 300 \
  --fail-on-error 2>&1) || fail "the edited game exited with $?: $out"
echo "$out" | grep -qF "taps: 4" || fail "the edit did not run: $out"
echo "$out" | grep -qF "moved to Vector3(1.0, 2.0, 3.0)" || fail "no vector: $out"

# Released: packs on a content tree, installed, run from the packs with the Lua folder gone.
platform="$tmp/content/version1.0/0/Android"
out=$("$velhost" pack build "$game" "$platform" 2>&1) || fail "pack build exited with $?: $out"
echo '{"maintenance": {"status": "false"}}' > "$platform/update.json"
out=$("$velhost" update "$game" --data-dir "$tmp/data" \
  --set "m_baseDownloadResourceURL=file://$tmp/content/" 2>&1) || fail "update exited with $?: $out"
mv "$game/Lua" "$tmp/Lua.away"
out=$("$velhost" run "$game" --resources internet --data-dir "$tmp/data" \
  --input "$game/input.jsonl" --fixed-dt 0.016666 --frames 300 --fail-on-error 2>&1) \
  || fail "the game from its packs exited with $?: $out"
for line in "StartGame: Sky Garden is running" "taps: 4"; do
  echo "$out" | grep -qF "$line" || fail "missing '$line' from the packs in: $out"
done
echo "PASS"
