#!/bin/sh
# velhost tools on a small project: log lines on the terminal, the exit code telling success.
set -u
velhost="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Missing source folder: the message, exit code 1, nothing written.
mkdir -p "$work/p/client/Assets"
"$velhost" tools language-export "$work/p" >"$work/out" 2>&1; rc=$?
[ $rc -eq 1 ] || fail "missing source: exit $rc"
grep -q "CSV源文件目录不存在! $work/p/DataConfig/DataCfg_Output" "$work/out" || fail "no message"
[ -z "$(ls "$work/p" | grep -v client)" ] || fail "something written"

src="$work/p/DataConfig/DataCfg_Output"
mkdir -p "$src/_languages/en"
printf 'a\nb\nc\nID,Name\nint,string\n1,宝剑\n2,abc\n' >"$src/1_items.CSV"
printf '' >"$src/_languages/en/localization_en.CSV"
"$velhost" tools language-export "$work/p" >"$work/out" 2>&1; rc=$?
[ $rc -eq 0 ] || { cat "$work/out"; fail "language-export: exit $rc"; }
grep -q "en 有新增的中文待翻译" "$work/out" || fail "no update log line"
grep -q "生成策划Excel成功！！！" "$work/out" || fail "no spreadsheet log line"
[ -f "$src/Data_languages/en/update_en.xlsx" ] || fail "no update spreadsheet"

"$velhost" tools transcode "$work/p" >"$work/out" 2>&1; rc=$?
[ $rc -eq 1 ] || fail "transcode without DataCfg: exit $rc"

mkdir -p "$work/p/Output/data/DataCfg"
cp "$src/1_items.CSV" "$work/p/Output/data/DataCfg/"
printf '宝剑 = Sword\n' >"$work/p/Output/data/DataCfg/_data.txt"
"$velhost" tools translate "$work/p" >"$work/out" 2>&1; rc=$?
[ $rc -eq 0 ] || { cat "$work/out"; fail "translate: exit $rc"; }
grep -q "1,Sword" "$work/p/Output/_Languages/1_items.CSV" || fail "not translated"

"$velhost" tools translate "$work/nope" >/dev/null 2>&1; rc=$?
[ $rc -eq 2 ] || fail "missing project: exit $rc"
# A panel needs a display: refused before any frame.
echo '{}' > "$work/p/velhost.json"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$velhost" tools language-export "$work/p" --window 2>&1); rc=$?
[ $rc -eq 2 ] || fail "window without a display: exit $rc"
echo "$out" | grep -qF "no display" || fail "window without a display: $out"
echo ok
