#!/bin/sh
# `velhost run --watch`: an edited script restarts the scripts in the same process (new state,
# preload, StartGame); a syntax error is logged and the run waits for the next change.
# Usage: velhost_watch.sh VELHOST DEMO_DIR
set -u
velhost=$1
demo=$2
tmp=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; [ -f "$tmp/run.log" ] && cat "$tmp/run.log"; exit 1; }

mkdir -p "$tmp/game/Lua"
cp -r "$demo/Lua/Types" "$tmp/game/Lua/"
echo '{"IsDebug": true}' > "$tmp/game/velhost.json"
cat > "$tmp/game/Lua/preload.lua" <<'LUA'
require "Game"
return function() return true end
LUA
game() {
  printf 'function StartGame() print("StartGame: version %s") end\n' "$1" > "$tmp/game/Lua/Game.lua.new"
  mv "$tmp/game/Lua/Game.lua.new" "$tmp/game/Lua/Game.lua"
}
# Waits (up to 20 s) until the run's log holds the line COUNT times.
wait_for() {
  n=0
  while [ "$(grep -cF "$1" "$tmp/run.log")" -lt "${2:-1}" ]; do
    kill -0 "$pid" 2>/dev/null || fail "the run ended while waiting for '$1'"
    n=$((n + 1))
    [ $n -lt 400 ] || fail "no '$1' after 20 s"
    sleep 0.05
  done
}

game 1
# The log exists before the run starts: a wait must not read a missing file as "no match yet".
: > "$tmp/run.log"
"$velhost" run "$tmp/game" --watch --data-dir "$tmp/data" --timeout 60 > "$tmp/run.log" 2>&1 &
pid=$!
wait_for "StartGame: version 1"
wait_for "watching"

game 2
wait_for "Game.lua changed, restarting the scripts"
wait_for "StartGame: version 2"

printf 'function StartGame( print("broken")\n' > "$tmp/game/Lua/Game.lua"
wait_for "Game.lua changed, restarting the scripts" 2
wait_for "Game.lua:1:"
kill -0 "$pid" 2>/dev/null || fail "the run ended on a syntax error"

game 3
wait_for "StartGame: version 3"
[ "$(grep -cF "当前渠道" "$tmp/run.log")" -eq 4 ] || fail "expected four starts of the script host"

kill -TERM "$pid"
wait "$pid"
code=$?
pid=
[ $code -eq 0 ] || fail "SIGTERM: expected exit code 0, got $code"

# Scripts from packs cannot be watched.
out=$("$velhost" run "$tmp/game" --watch --resources internet --data-dir "$tmp/data" 2>&1)
[ $? -eq 2 ] || fail "--watch with packs: expected exit code 2: $out"
echo "$out" | grep -qF -- "--watch: only with --resources local" || fail "--watch with packs: $out"
echo "PASS"
