#!/bin/sh
# End-to-end checks of `velhost run` and `velhost update` on the demo project: exit codes,
# scripted input, signals, the demo installed from its packs and run from them.
# Usage: velhost_run.sh VELHOST DEMO_DIR
set -u
velhost=$1
demo=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() { "$velhost" run "$demo" --data-dir "$tmp/data" "$@"; }

# A full run: lifecycle entries and the scripted key press reach the scripts.
out=$(run --fixed-dt 0.016666 --frames 120 --input "$demo/input.jsonl" --fail-on-error 2>&1) \
  || fail "demo run exited with $?: $out"
for line in "StartGame: the game is running" "OnKeyUp(27) escape" "OnMultiTouchEnd()" \
            "timer: 1 s" "ReleaseGame: released" "stopped after 120 frames"; do
  echo "$out" | grep -qF "$line" || fail "missing '$line' in: $out"
done

# Without a frame budget the demo's own timer quits the app after 3 s of (simulated) time.
out=$(run --fixed-dt 0.016666 --timeout 20 --fail-on-error 2>&1) || fail "self quit exited with $?: $out"
echo "$out" | grep -qF "timer: 3 s are up, quitting" || fail "no timed quit in: $out"

# The demo from its packs: built onto a content tree served through file:// URLs, installed by
# `velhost update`, and run in Internet mode from a copy of the project without its Lua folder,
# so every script comes out of the script pack.
content="$tmp/content/version1.0/0/Android"
"$velhost" pack build "$demo" "$content" >/dev/null || fail "pack build of the demo failed"
update() {
  "$velhost" update "$demo" --data-dir "$tmp/packdata" --timeout 20 \
    --set "m_baseDownloadResourceURL=file://$tmp/content/" 2>&1
}
echo '{"maintenance": {"status": "true", "message": "closed for maintenance"}}' \
  > "$content/update.json"
out=$(update)
[ $? -eq 1 ] || fail "update under maintenance: expected exit code 1: $out"
echo "$out" | grep -qF 'stopped at the notice "closed for maintenance"' \
  || fail "update under maintenance: no notice: $out"
echo '{"maintenance": {"status": "false"}}' > "$content/update.json"
out=$(update) || fail "update exited with $?: $out"
echo "$out" | grep -qF "开始下载资源  4" || fail "update: not every pack fetched: $out"
echo "$out" | grep -qF "are up to date" || fail "update: no success line: $out"
out=$(update) || fail "second update exited with $?: $out"
echo "$out" | grep -qF "开始下载资源  0" || fail "second update fetched again: $out"
cp -r "$demo" "$tmp/packed"
rm -rf "$tmp/packed/Lua"
out=$("$velhost" run "$tmp/packed" --data-dir "$tmp/packdata" --resources internet \
  --fixed-dt 0.016666 --timeout 20 --input "$demo/input.jsonl" --fail-on-error 2>&1) \
  || fail "demo from packs exited with $?: $out"
for line in "资源模式=Internet" "StartGame: the game is running" "OnKeyUp(27) escape" \
            "timer: 3 s are up, quitting" "ReleaseGame: released"; do
  echo "$out" | grep -qF "$line" || fail "from packs: missing '$line' in: $out"
done
out=$("$velhost" run "$tmp/packed" --data-dir "$tmp/nopacks" --resources internet --frames 5 2>&1)
[ $? -eq 2 ] || fail "no packs: expected exit code 2: $out"
echo "$out" | grep -qF "no script pack installed in" || fail "no packs: no reason given: $out"

# A malformed input line is refused before the first frame, naming the line.
printf '{"frame": 1, "type": "key_down", "key": "Escape"}\n{"frame": 2, "type": "jump"}\n' \
  > "$tmp/bad.jsonl"
out=$(run --fixed-dt 0.01 --frames 5 --input "$tmp/bad.jsonl" 2>&1)
[ $? -eq 2 ] || fail "bad input: expected exit code 2: $out"
echo "$out" | grep -q "line 2" || fail "bad input: no line number: $out"
echo "$out" | grep -q "StartGame" && fail "bad input: frames ran: $out"

# An unknown setting is refused.
out=$(run --fixed-dt 0.01 --frames 5 --set NoSuchField=1 2>&1)
[ $? -eq 2 ] || fail "bad --set: expected exit code 2: $out"

# The wall-clock limit ends an endless run with exit code 3.
run --timeout 0.5 >/dev/null 2>&1
[ $? -eq 3 ] || fail "timeout: expected exit code 3"

# SIGTERM ends the loop cleanly, running the quit entries.
"$velhost" run "$demo" --data-dir "$tmp/data" > "$tmp/term.log" 2>&1 &
pid=$!
sleep 1
kill -TERM $pid
wait $pid
code=$?
[ $code -eq 0 ] || fail "SIGTERM: expected exit code 0, got $code"
grep -qF "ReleaseGame: released" "$tmp/term.log" || fail "SIGTERM: no release: $(cat "$tmp/term.log")"
echo "velhost run: all checks passed"
