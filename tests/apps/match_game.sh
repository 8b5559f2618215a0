#!/bin/sh
# The sample game end to end, as a released game: its art drawn, its packs built onto a file://
# content tree and installed with `velhost update`, then a scripted round played headless from
# the installed packs. The round reaches the result screen, the high score is kept for the next
# run, and the screenshots show the title, the board mid-game, the pause dialog and the result.
# Usage: match_game.sh VELHOST GAME_DIR
set -u
velhost=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cp -r "$2" "$tmp/match"
rm -rf "$tmp/match/client/Sprites" "$tmp/match/client/Sounds" "$tmp/match/client/Persistent"
game="$tmp/match"

out=$(sh "$game/install.sh" "$velhost" "$tmp/content" "$tmp/data" 2>&1) || fail "install: $out"
echo "$out" | grep -qF "are up to date" || fail "install: no update: $out"
# A copy that runs from its folders, for the damaged table below.
cp -r "$game" "$tmp/local"
# The game runs from the packs only.
rm -rf "$game/Lua"
run() {
  "$velhost" run "$game" --resources internet --data-dir "$tmp/data" --fixed-dt 0.016666 \
    --timeout 60 --fail-on-error "$@" 2>&1
}
out=$(run --frames 3300 --input "$game/input.jsonl" --screenshot-every 300 "$tmp/shots" \
  --audio-out "$tmp/round.wav") \
  || fail "the round exited with $?: $out"
for line in "screen: title" "title: best 0" "screen: board" "swap: (1,1) with (1,2)" \
            "screen: pause" "screen: resume" "round: time is up"; do
  echo "$out" | grep -qF "$line" || fail "missing '$line' in: $out"
done
[ "$(echo "$out" | grep -c "LUA: swap: ([0-9],[0-9]) with ([0-9],[0-9])$")" -ge 7 ] \
  || fail "fewer than seven swaps made runs: $out"
score=$(echo "$out" | sed -n 's/.*screen: result, score \([0-9]*\), best \1 (new)$/\1/p')
[ -n "$score" ] && [ "$score" -gt 0 ] || fail "no result with a new best score: $out"

# Sound: the music from the start, each effect as it happens, louder than the music; never past
# full scale.
for line in "sound: music of 8.0 s" "sound: click at" "sound: swap at" "sound: pop at" \
            "sound: timeup at" "sound: best at" "sound: the music played through once at 8."; do
  echo "$out" | grep -qF "$line" || fail "missing '$line' in: $out"
done
stat() {  # stat START LENGTH FIELD: sox's figure for the left channel over that stretch
  sox "$tmp/round.wav" -n remix 1 trim "$1" "$2" stat 2>&1 | sed -n "s/^$3: *//p"
}
within() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }'; }
music=$(stat 1 3 "RMS     amplitude")
echo "music on the title screen: RMS $music, peak $(stat 1 3 "Maximum amplitude")"
within "$music" 0.01 0.05 || fail "the title music's RMS is $music"
for effect in swap pop timeup; do
  at=$(echo "$out" | sed -n "s/.*sound: $effect at \([0-9.]*\)$/\1/p" | head -n 1)
  peak=$(stat "$at" 0.1 "Maximum amplitude")
  echo "$effect at $at s: peak $peak"
  within "$peak" 0.25 1 || fail "the $effect at $at s peaks at $peak"
done
peak=$(stat 0 -0 "Maximum amplitude")
within "$peak" 0.25 1 || fail "the round peaks at $peak"

# Pictures: the title, the board with gems, the pause dialog over it, the result panel.
colour() { convert "$tmp/shots/frame-$1.png" -format "%[hex:p{$2,$3}]" info:; }
near() {  # near HEX R G B: each channel within 40
  r=$((0x$(echo "$1" | cut -c1-2))); g=$((0x$(echo "$1" | cut -c3-4))); b=$((0x$(echo "$1" | cut -c5-6)))
  [ $((r - $2)) -lt 40 ] && [ $(($2 - r)) -lt 40 ] && [ $((g - $3)) -lt 40 ] && [ $(($3 - g)) -lt 40 ] \
    && [ $((b - $4)) -lt 40 ] && [ $(($4 - b)) -lt 40 ]
}
for f in 000300 000600 001500 003300; do [ -f "$tmp/shots/frame-$f.png" ] || fail "no frame $f"; done
near "$(colour 000300 640 485)" 46 204 113 || fail "title: no green Play button at its place"
near "$(colour 000600 1030 430)" 253 246 227 || fail "board: no side panel"
near "$(colour 001500 450 300)" 253 246 227 || fail "pause: no dialog panel in the middle"
near "$(colour 001500 1030 430)" 101 98 91 || fail "pause: the board is not shaded"
near "$(colour 003300 640 500)" 46 204 113 || fail "result: no Play again button"

# The best score stays in the preferences: the next run's title shows it.
out=$(run --frames 60) || fail "second run exited with $?: $out"
echo "$out" | grep -qF "title: best $score" || fail "the best score was not kept: $out"
# Pausing in the middle of a swap holds the gems where they are: the swap ends after the resume.
# (A fresh data folder with the installed packs plays the same first board.)
mkdir -p "$tmp/fresh" && cp -r "$tmp/data/abdoc" "$tmp/fresh/"
{ sed -n '2,20p' "$game/input.jsonl"
  echo '{"frame": 692, "type": "key_down", "key": "Escape"}'
  echo '{"frame": 693, "type": "key_up", "key": "Escape"}'
  echo '{"frame": 760, "type": "key_down", "key": "Escape"}'
  echo '{"frame": 761, "type": "key_up", "key": "Escape"}'; } > "$tmp/midswap.jsonl"
out=$("$velhost" run "$game" --resources internet --data-dir "$tmp/fresh" --fixed-dt 0.016666 \
  --timeout 60 --fail-on-error --frames 800 --input "$tmp/midswap.jsonl" 2>&1) \
  || fail "the mid-swap pause run exited with $?: $out"
during=$(echo "$out" | sed -n '/screen: pause/,/screen: resume/p')
[ -n "$during" ] || fail "mid-swap: no pause and resume: $out"
echo "$during" | grep -q "swap: \|hint: " && fail "mid-swap: the board moved on while paused: $during"
echo "$out" | sed -n '/screen: resume/,$p' | grep -q "swap: (2,4) with (2,5)" \
  || fail "mid-swap: the swap did not end after the resume: $out"

# A texts table cut short mid-row: the texts it lost show in English, not as nothing. Here the
# Chinese of "best" is gone; in Chinese the title still shows the best-score line (yellow).
head -c 300 "$tmp/local/client/Assets/Data/match_texts.csv" > "$tmp/cut.csv"
mv "$tmp/cut.csv" "$tmp/local/client/Assets/Data/match_texts.csv"
printf '%s\n%s\n' '{"frame": 60, "type": "mouse_down", "button": 0, "x": 640, "y": 140}' \
  '{"frame": 62, "type": "mouse_up", "button": 0, "x": 640, "y": 140}' > "$tmp/language.jsonl"
out=$("$velhost" run "$tmp/local" --data-dir "$tmp/localdata" --fixed-dt 0.016666 --timeout 60 \
  --frames 100 --input "$tmp/language.jsonl" --screenshot "$tmp/cut.png" 2>&1) \
  || fail "the run with a cut table exited with $?: $out"
echo "$out" | grep -qF "language: zh" || fail "cut table: no switch to Chinese: $out"
best=$(convert "$tmp/cut.png" -crop 300x50+490+635 -fuzz 25% -fill black +opaque "#ffd966" \
  -format "%[fx:mean > 0.01]" info:)
[ "$best" = 1 ] || fail "cut table: the best-score line is empty"

# A screen narrower than 16:9 (800x600) shows the whole design with bands above and below: the
# side panel is on the screen and the pause button in the corner answers a click.
cat > "$tmp/narrow.jsonl" <<EOF
{"frame": 310, "type": "mouse_down", "button": 0, "x": 400, "y": 231}
{"frame": 312, "type": "mouse_up", "button": 0, "x": 400, "y": 231}
{"frame": 400, "type": "mouse_down", "button": 0, "x": 769, "y": 494}
{"frame": 402, "type": "mouse_up", "button": 0, "x": 769, "y": 494}
EOF
out=$(run --frames 420 --size 800x600 --input "$tmp/narrow.jsonl" --screenshot "$tmp/narrow.png") \
  || fail "the 800x600 run exited with $?: $out"
for line in "screen: 800x600, 960 units high" "screen: board" "screen: pause"; do
  echo "$out" | grep -qF "$line" || fail "800x600: missing '$line' in: $out"
done
hex=$(convert "$tmp/narrow.png" -format "%[hex:p{644,344}]" info:)
near "$hex" 101 98 91 || fail "800x600: no shaded side panel at (644, 344): $hex"
echo "PASS"
