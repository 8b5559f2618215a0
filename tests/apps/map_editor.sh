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
. "$(dirname "$0")/private_xvfb.sh"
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
xvfb=""
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
start_xvfb 1280x720x24
# Under AddressSanitizer the window run keeps what the display libraries never free (as in
# velhost_window.sh); leak checks stay on for the headless runs.
out=$(ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" editor --window) \
  || fail "the window copy exited with $?: $out"
echo "$out" | grep -qF "onClick=btnSaveCenter" || fail "no copy in the window: $out"
[ ! -e "$tmp/data/clipboard.txt" ] || fail "the window run wrote clipboard.txt"
echo "$out" | grep -q "clipboard" && fail "the window's clipboard refused: $out"

# A stage file with one byte that is not UTF-8 is not loaded: stepping onto it (Left Control + K
# twice, from stage 200001 to 200002) leaves 200001 on the grid and says so on the panel; the
# quick save (Left Control + L) then saves 200001, and the batch save (Left Control + Left Alt +
# L) ends at 200002. The damaged file stays as it was.
chord() { echo "{\"frame\": $1, \"type\": \"key_down\", \"key\": \"LeftControl\"}"
          [ $# -gt 2 ] && echo "{\"frame\": $1, \"type\": \"key_down\", \"key\": \"LeftAlt\"}"
          key $(($1 + 1)) "$2"
          echo "{\"frame\": $(($1 + 3)), \"type\": \"key_up\", \"key\": \"LeftControl\"}"
          [ $# -gt 2 ] && echo "{\"frame\": $(($1 + 3)), \"type\": \"key_up\", \"key\": \"LeftAlt\"}"
          true; }
damage() { { head -c "$2" "$1"; printf '\377'; tail -c "+$(($2 + 1))" "$1"; } > "$tmp/damaged"
           cp "$tmp/damaged" "$1"; }
damage "$data/stages/200002.CSV" 1700
cp "$data/stages/200002.CSV" "$tmp/200002.before"
cp "$data/20_stages.CSV" "$tmp/table.before"
{ chord 100 K; chord 140 K; chord 180 L; chord 220 L alt; } > "$tmp/damaged.jsonl"
out=$("$velhost" run "$project" --scene MapEditor --data-dir "$tmp/data" \
  --set "m_baseDownloadResourceURL=file://$tmp/content/" --fixed-dt 0.016666 --fps 60 \
  --frames 300 --timeout 60 --input "$tmp/damaged.jsonl" --screenshot "$tmp/damaged.png" 2>&1) \
  || fail "the editor on a damaged stage exited with $?: $out"
cmp "$tmp/200002.before" "$data/stages/200002.CSV" || fail "the damaged stage 200002 was written"
echo "$out" | grep -qF "invalid UTF-8" || fail "the damage is not logged: $out"
[ "$(echo "$out" | grep -cF "****** Save stage done : 200001")" -eq 2 ] \
  || fail "quick and batch save did not save stage 200001 once each: $out"
echo "$out" | grep -qF "Save stage done : 200002" && fail "the damaged stage was saved: $out"
# The notice at the foot of the left column: red text on the panel's dark grey.
red=$(convert "$tmp/damaged.png" -crop 228x52+6+664 -fx 'r > 0.7 && g < 0.6 ? 1 : 0' \
  -format '%[fx:mean*w*h]' info:)
[ "${red%.*}" -gt 20 ] || fail "no notice on the panel ($red red pixels)"
# A stage table that does not read is not written back: the save of a new stage stops before
# any file is written.
damage "$data/20_stages.CSV" 600
cp "$data/20_stages.CSV" "$tmp/table.before"
ls "$data/stages" > "$tmp/stages.before"
{ tap 100 62 615; tap 130 92 392; tap 160 1131 651; tap 190 683 351; tap 220 62 577
  tap 250 570 250; } > "$tmp/table.jsonl"
out=$("$velhost" run "$project" --scene MapEditor --data-dir "$tmp/data" \
  --set "m_baseDownloadResourceURL=file://$tmp/content/" --fixed-dt 0.016666 --fps 60 \
  --frames 300 --timeout 60 --input "$tmp/table.jsonl" 2>&1) \
  || fail "the editor on a damaged stage table exited with $?: $out"
cmp "$tmp/table.before" "$data/20_stages.CSV" || fail "the damaged stage table was written"
ls "$data/stages" | cmp -s - "$tmp/stages.before" || fail "a stage file was written: $(ls "$data/stages")"
echo "$out" | grep -qF "关卡未保存: 关卡表读取失败" || fail "the refused save is not logged: $out"
echo "ok: stage 200001 saved unchanged, new stage $new saved, the camera copied, damaged files kept"
