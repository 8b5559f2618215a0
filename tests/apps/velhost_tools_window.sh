#!/bin/sh
# The tool panels in a window on a private X server: a click on a panel's button runs its tool,
# the panel shows the log, the transcoding panel quits once it is done.
# Usage: velhost_tools_window.sh VELHOST
set -u
velhost="$1"
tmp=$(mktemp -d)
xvfb=""
tool=""
cleanup() {
  [ -n "$tool" ] && kill "$tool" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/private_xvfb.sh"
# The GL driver's allocations under AddressSanitizer are not ours (see velhost_window.sh).
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
# Waits until the file holds the text (or 20 s pass).
wait_for() {
  timeout 20 sh -c "tail -n +1 -f '$1' | grep -qm1 -F '$2'" || fail "no '$2' in: $(cat "$1")"
}

p="$tmp/tools"
src="$p/DataConfig/DataCfg_Output"
mkdir -p "$src/_languages/en" "$p/DataConfig/DataCfg"
echo '{}' > "$p/velhost.json"
printf 'a\nb\nc\nID,Name\nint,string\n1,宝剑\n' > "$src/1_items.CSV"
: > "$src/_languages/en/localization_en.CSV"
printf '名字,b\nID\n' > "$p/DataConfig/DataCfg/2_names.CSV"

start_xvfb 1280x800x24

# Waits until the window shows its panel: the button's colour at (x, y) (a click that comes
# before the panel is built finds nothing to press).
wait_for_panel() {
  shown=""
  while kill -0 "$tool" 2>/dev/null; do
    import -window "$1" "$tmp/panel.png" 2>/dev/null || continue
    pixel=$(convert "$tmp/panel.png" -format "%[fx:int(255*p{$2,$3}.b)]" info: 2>/dev/null)
    [ "${pixel:-0}" -gt 150 ] 2>/dev/null && { shown=yes; break; }
  done
  [ -n "$shown" ] || fail "the panel never showed: $(cat "$4")"
}

# The language panel (1280 x 720): "导出" from the centre to (880, 480).
"$velhost" tools language-export "$p" --window > "$tmp/language.log" 2>&1 &
tool=$!
window=$(xdotool search --all --sync --onlyvisible --pid "$tool" --name '^tools$' | head -n 1)
[ -n "$window" ] || fail "no window: $(cat "$tmp/language.log") $(cat "$tmp/xvfb.log")"
wait_for_panel "$window" 760 420 "$tmp/language.log"
xdotool mousemove --window "$window" 760 420 click 1
wait_for "$tmp/language.log" "生成策划Excel成功！！！"
[ -f "$src/Data_languages/en/update_en.xlsx" ] || fail "no spreadsheet"
grep -q "宝剑,=," "$src/_languages/en/update_en.CSV" || fail "no update file"
# The log shows in the area's top-left: light text pixels on the dark area.
xdotool mousemove --window "$window" 10 10
lit=0
while kill -0 "$tool" 2>/dev/null && [ "$lit" -lt 50 ]; do
  import -window "$window" "$tmp/language.png" 2>/dev/null || continue
  lit=$(convert "$tmp/language.png" -crop 400x80+40+30 -threshold 60% -format '%[fx:int(mean*w*h)]' info:)
done
[ "$lit" -ge 50 ] || fail "no log text in the window ($lit light pixels)"
xdotool windowclose "$window" 2>/dev/null || kill "$tool"
wait "$tool"
tool=""

# The transcoding panel: "导出" centred at the bottom; the window closes when it is done.
timeout 30 "$velhost" tools transcode "$p" --window > "$tmp/transcode.log" 2>&1 &
tool=$!
window=$(xdotool search --all --sync --onlyvisible --name '^tools$' | head -n 1)
[ -n "$window" ] || fail "no window: $(cat "$tmp/transcode.log") $(cat "$tmp/xvfb.log")"
wait_for_panel "$window" 640 660 "$tmp/transcode.log"
xdotool mousemove --window "$window" 640 660 click 1
wait "$tool"
status=$?
tool=""
[ $status -ne 124 ] || fail "the transcode window stayed open after its run"
[ $status -eq 0 ] || fail "transcode window exited with $status: $(cat "$tmp/transcode.log")"
grep -qF "2_names.CSV = True" "$tmp/transcode.log" || fail "no run: $(cat "$tmp/transcode.log")"
grep -q "名字,b" "$src/2_names.CSV" || fail "not converted"
echo ok
