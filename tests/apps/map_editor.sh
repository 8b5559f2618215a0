#!/bin/sh
# The stage editor end to end through the command line: the example project installed as the
# editor gets it (pictures drawn, packs on a file:// content tree, installed with `velhost
# update`), then the scene MapEditor run headless with taps and keys on its panel. A stage
# loaded from the list and saved again over itself keeps its file byte for byte; a new stage
# painted on the map and saved gets its file and an eighteen-value row in the stage table; the
# last frame shows the panel and the lattice. The camera copy goes into the log and a file
# headless, onto the window's clipboard in a window.
# Usage: map_editor.sh VELHOST PROJECT_DIR [ART_DIR] (ART_DIR: the editor's pictures drawn by
# its art script; drawn here when not given)
set -u
velhost=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cp -r "$2" "$tmp/editor"
rm -rf "$tmp/editor/client/Persistent" "$tmp/editor/client/Assets/Arts/models/map/Textures"
project="$tmp/editor"
data="$project/client/Assets/Data"
cp "$data/stages/200001.CSV" "$tmp/200001.before"

shift 2
out=$(sh "$project/install.sh" "$velhost" "$tmp/content" "$tmp/data" "$@" 2>&1) || fail "install: $out"

# Taps are a finger down and up two frames later, at screen pixels (origin bottom-left) of the
# panel's layout at 1280x720: the stage list, its second stage (200001), the save dialog with its
# stage ID typed over, save, and overwrite; then a new stage with two cells painted by the block
# brush and saved under the ID the dialog proposes.
tap() { echo "{\"frame\": $1, \"type\": \"touch_begin\", \"id\": 0, \"x\": $2, \"y\": $3}"
        echo "{\"frame\": $(($1 + 2)), \"type\": \"touch_end\", \"id\": 0}"; }
key() { echo "{\"frame\": $1, \"type\": \"key_down\", \"key\": \"$2\"}"
        echo "{\"frame\": $(($1 + 1)), \"type\": \"key_up\", \"key\": \"$2\"}"; }
{
  tap 150 178 615      # btn_list
  tap 180 640 526      # stage 200001
  tap 220 62 577       # btn_save1
  tap 250 700 420      # the stage ID input
  for f in 260 262 264 266 268 270; do key $f Backspace; done
  echo '{"frame": 280, "type": "text", "text": "200001"}'
  tap 300 570 250      # btn_save2: the stage exists, so the confirm dialog opens
  tap 330 570 310      # btn_save3
  tap 380 62 615       # btn_new
  tap 410 92 392       # the block brush
  tap 440 1131 651     # the palette's first kind
  tap 470 683 351      # cell (5, 5)
  tap 500 744 365      # cell (5, 6)
  tap 540 62 577       # btn_save1: the next stage ID
  tap 570 570 250      # btn_save2
} > "$tmp/input.jsonl"

out=$("$velhost" run "$project" --scene MapEditor --data-dir "$tmp/data" \
  --set "m_baseDownloadResourceURL=file://$tmp/content/" --fixed-dt 0.016666 --fps 60 \
  --frames 640 --timeout 60 --input "$tmp/input.jsonl" --screenshot "$tmp/last.png" 2>&1) \
  || fail "the editor exited with $?: $out"
for line in "onClick=btn_list" "onClick=stage_100001" \
            "onClick=btn_save3" "onClick=block_300000" "配置文件生成完成"; do
  echo "$out" | grep -qF "$line" || fail "missing '$line' in: $out"
done
cmp "$tmp/200001.before" "$data/stages/200001.CSV" \
  || fail "stage 200001 saved unchanged differs: $(diff "$tmp/200001.before" "$data/stages/200001.CSV")"
new=$(awk -F, 'NR > 5 { id = $1 } END { print id }' "$data/20_stages.CSV")
[ -f "$data/stages/$new.CSV" ] || fail "no stage file for the new stage $new"
[ "$(awk 'NR > 5' "$data/stages/$new.CSV" | wc -l)" -eq 2 ] \
  || fail "the new stage holds other than two blocks: $(cat "$data/stages/$new.CSV")"
grep -q "^$new,关卡未命名,1,0,0,10,0,0,0," "$data/20_stages.CSV" \
  || fail "the new stage's row: $(grep "^$new," "$data/20_stages.CSV")"
[ "$(grep -c "^$new," "$data/20_stages.CSV")" -eq 1 ] || fail "the new stage has more than one row"
# The picture: the panel's dark columns left and right, lattice lines in between.
colour() { convert "$tmp/last.png" -format "%[hex:p{$1,$2}]" info:; }
[ "$(colour 5 5 | cut -c1-2)" != "$(colour 640 5 | cut -c1-2)" ] || fail "no panel column on the left"

# The camera copy: headless into the log and clipboard.txt of the data folder.
tap 100 178 451 > "$tmp/copy.jsonl"   # btnSaveCenter
editor() {
  "$velhost" run "$project" --scene MapEditor --data-dir "$tmp/data" \
    --set "m_baseDownloadResourceURL=file://$tmp/content/" --fixed-dt 0.016666 --fps 60 \
    --frames 140 --timeout 60 --input "$tmp/copy.jsonl" "$@" 2>&1
}
out=$(editor) || fail "the headless copy exited with $?: $out"
[ "$(cat "$tmp/data/clipboard.txt")" = "0|0|0.0;" ] || fail "clipboard.txt: $(cat "$tmp/data/clipboard.txt")"
echo "$out" | grep -qF "0|0|0.0;" || fail "the copy is not in the log: $out"
# In a window (a private X server) the window's clipboard takes it: no file, no warning.
rm "$tmp/data/clipboard.txt"
mkfifo "$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
read -r number < "$tmp/display" || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
# Under AddressSanitizer the window run keeps what the display libraries never free (as in
# velhost_window.sh); leak checks stay on for the headless runs.
out=$(DISPLAY=":$number" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" editor --window) \
  || fail "the window copy exited with $?: $out"
echo "$out" | grep -qF "onClick=btnSaveCenter" || fail "no copy in the window: $out"
[ ! -e "$tmp/data/clipboard.txt" ] || fail "the window run wrote clipboard.txt"
echo "$out" | grep -q "clipboard" && fail "the window's clipboard refused: $out"
echo "ok: stage 200001 saved unchanged, new stage $new saved, the camera copied"
