#!/bin/sh
# `velhost run` with pictures: bad view options are refused before the first frame; the window,
# on a private X server, shows what the headless screenshot of the same frame shows, and a click
# on it reaches the scripts.
# Usage: velhost_window.sh VELHOST DEMO_DIR
set -u
velhost=$1
demo=$2
tmp=$(mktemp -d)
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/private_xvfb.sh"
# Under AddressSanitizer the window runs keep the GL driver's allocations it never frees (its
# compiled shaders); leak checks stay on for the headless runs.
window_asan="${ASAN_OPTIONS:-}:detect_leaks=0"
run() { "$velhost" run "$demo" --data-dir "$tmp/data" "$@"; }

# Bad input: each refused with exit code 2 before the first frame.
for args in "--size 640by480" "--size 0x480" "--size 640x" "--screenshot $tmp/missing/shot.png" \
            "--screenshot-every 0 $tmp/shots"; do
  # shellcheck disable=SC2086
  out=$(run --fixed-dt 0.01 --frames 5 $args 2>&1)
  [ $? -eq 2 ] || fail "$args: expected exit code 2: $out"
  echo "$out" | grep -q "StartGame" && fail "$args: frames ran: $out"
done
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$velhost" run "$demo" --data-dir "$tmp/data" --window \
      --frames 5 2>&1)
[ $? -eq 2 ] || fail "no display: expected exit code 2: $out"
echo "$out" | grep -qF "no display" || fail "no display: no reason given: $out"
echo "$out" | grep -q "StartGame" && fail "no display: frames ran: $out"

# Headless screenshots: the last frame, and every 20th into a folder made for them; paths are
# taken from the folder velhost starts in, though the run works inside the project.
velhost=$(realpath "$velhost")
demo=$(realpath "$demo")
(cd "$tmp" && run --fixed-dt 0.016666 --frames 40 --size 640x360 --screenshot last.png \
    --screenshot-every 20 shots >/dev/null 2>&1) || fail "headless screenshots failed"
[ "$(identify -format %wx%h "$tmp/last.png")" = "640x360" ] || fail "screenshot not 640x360"
[ -f "$tmp/shots/frame-000020.png" ] && [ -f "$tmp/shots/frame-000040.png" ] \
  || fail "numbered screenshots missing: $(ls "$tmp/shots")"
# A numbered screenshot that can't be written (a folder stands in its place) fails the run as a
# last one does; the others are written.
mkdir -p "$tmp/stuck/frame-000020.png"
out=$(run --fixed-dt 0.016666 --frames 40 --size 64x36 --screenshot-every 20 "$tmp/stuck" 2>&1)
[ $? -eq 1 ] || fail "unwritten numbered screenshot: expected exit code 1: $out"
echo "$out" | grep -qF "screenshot not written" || fail "unwritten numbered screenshot: $out"
[ -f "$tmp/stuck/frame-000040.png" ] || fail "the next numbered screenshot is missing"

start_xvfb 1024x768x24

# The login screen is still: the window shows what the headless run draws.
run --scene UpdateGame --fixed-dt 0.016666 --frames 30 --size 640x360 \
    --screenshot "$tmp/login.png" >/dev/null 2>&1 || fail "headless login screen failed"
# (Started directly, not through run(), so that $! is the game's own process.) No audio driver
# to open: the run goes on without sound.
env ASAN_OPTIONS="$window_asan" SDL_AUDIODRIVER=velhost-no-such-driver "$velhost" run "$demo" --data-dir "$tmp/data" --scene UpdateGame \
  --window --size 640x360 --fixed-dt 0.016666 --fps 30 --timeout 30 > "$tmp/window.log" 2>&1 &
game=$!
window=$(xdotool search --all --sync --onlyvisible --pid "$game" --name '^demo$' | head -n 1)
[ -n "$window" ] || fail "no window: $(cat "$tmp/window.log")"
[ "$(xdotool getwindowgeometry "$window" | grep -o '[0-9]*x[0-9]*$')" = "640x360" ] \
  || fail "window size: $(xdotool getwindowgeometry "$window")"
# Frames keep coming; retake the window until its picture matches (or the run ends).
same=""
while kill -0 "$game" 2>/dev/null; do
  import -window "$window" "$tmp/window.png" 2>/dev/null || continue
  differ=$(compare -metric AE -fuzz 12% "$tmp/window.png" "$tmp/login.png" null: 2>&1)
  # Up to 0.5 % of the pixels may differ (edges the two rasterisers round differently).
  if [ "${differ%%.*}" -le 1152 ] 2>/dev/null; then same=yes; break; fi
done
echo "window and screenshot differ in $differ pixels"
[ -n "$same" ] \
  || fail "window picture differs from the screenshot in $differ pixels: $(cat "$tmp/window.log")"
kill "$game"
wait "$game" 2>/dev/null
game=""
grep -qF "velhost run: no sound: " "$tmp/window.log" \
  || fail "no warning that there is no sound: $(cat "$tmp/window.log")"
# Xvfb has no direct rendering: the window draws with SDL's software renderer (no slow start of
# a software OpenGL) and says when its first frame is shown.
grep -qF "renderer software" "$tmp/window.log" \
  || fail "the window did not take the software renderer: $(cat "$tmp/window.log")"
grep -qF "velhost run: first frame shown" "$tmp/window.log" \
  || fail "no first frame logged: $(cat "$tmp/window.log")"

# A click on the window reaches the scripts as OnClickScreen(0); the demo quits after 3 s. Sound
# goes to SDL's device (the dummy driver here).
env ASAN_OPTIONS="$window_asan" SDL_AUDIODRIVER=dummy "$velhost" run "$demo" --data-dir "$tmp/data" --window \
  --size 640x360 --timeout 30 > "$tmp/demo.log" 2>&1 &
game=$!
window=$(xdotool search --all --sync --onlyvisible --pid "$game" --name '^demo$' | head -n 1)
timeout 20 sh -c "tail -n +1 -f '$tmp/demo.log' | grep -qm1 -F 'StartGame: the game is running'" \
  || fail "the demo did not start: $(cat "$tmp/demo.log")"
xdotool mousemove --window "$window" 320 180 click 1
# Resizing the window resizes the screen (once the window has settled: a second into the run).
timeout 20 sh -c "tail -n +1 -f '$tmp/demo.log' | grep -qm1 -F 'TickGame: frame 60'" \
  || fail "the demo did not run a second: $(cat "$tmp/demo.log")"
xdotool windowsize "$window" 800 450
timeout 20 sh -c "tail -n +1 -f '$tmp/demo.log' | grep -qm1 -F 'window resized to 800x450'" \
  || fail "the resize did not arrive: $(cat "$tmp/demo.log")"
wait "$game"
status=$?
game=""
[ $status -eq 0 ] || fail "window run exited with $status: $(cat "$tmp/demo.log")"
grep -qF "OnClickScreen(0)" "$tmp/demo.log" \
  || fail "the click did not arrive: $(cat "$tmp/demo.log")"
grep -qF "timer: 3 s are up, quitting" "$tmp/demo.log" || fail "no quit: $(cat "$tmp/demo.log")"
grep -qF "no sound" "$tmp/demo.log" && fail "the audio device did not open: $(cat "$tmp/demo.log")"
echo "ok"
