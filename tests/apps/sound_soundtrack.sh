#!/bin/sh
# A soundtrack costs what its files do: a pack of eight ten-minute Ogg Vorbis tracks, all eight
# loaded from the installed pack and one playing as looping music, raises the process's peak
# memory by less than 75 MB over its peak before they load (the tracks decoded whole took over
# 800 MB), and the music is heard. The rise, not the peak itself, is measured: under
# AddressSanitizer the process starts at over 250 MB.
# Usage: sound_soundtrack.sh VELHOST DEMO_DIR
set -u
velhost=$1
demo=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v sox >/dev/null || fail "sox is not installed (scripts/install-deps.sh)"

game="$tmp/soundtrack"
music="$game/client/Assets/Music"
mkdir -p "$game/Lua" "$music"
cp -r "$demo/Lua/Types" "$game/Lua/"
echo '{"IsDebug": true}' > "$game/velhost.json"
echo '{"packs": [{"name": "music", "folders": ["Assets/Music"]}]}' > "$game/packs.json"
# One encoding (at the lowest quality, the quickest to make), eight tracks.
sox -n -r 22050 -c 1 -C -1 "$music/track1.ogg" synth 600 sine 330 vol 0.8 \
  || fail "sox could not make the track"
for n in 2 3 4 5 6 7 8; do cp "$music/track1.ogg" "$music/track$n.ogg"; done
cat > "$game/Lua/preload.lua" <<'LUA'
-- Loads the eight tracks from the pack, then reports ready.
require "Game"
local asked = false
return function()
  if not asked then
    asked = true
    print("soundtrack: peak memory before loading " .. PeakMemory() .. " kB")
    LoadTracks()
  end
  return TracksLoaded()
end
LUA
cat > "$game/Lua/Game.lua" <<'LUA'
local tracks, count = {}, 0

function LoadTracks()
  for n = 1, 8 do
    GameUtil.AsyncLoad({abName = "music", resName = "Assets/Music/track" .. n .. ".ogg"},
      function(clip)
        print(string.format("loaded %s: %.0f s", clip.name, clip.length))
        tracks[n] = clip
        count = count + 1
      end)
  end
end

function TracksLoaded() return count == 8 end

-- The third track loops as music from the start.
function StartGame()
  VelSoundManager.GetInstance():PlayBackgroundMusic(tracks[3], true, 0.5, nil)
end

function TickGame(dt) end
function LateTickGame(dt) end
function OnClickScreen(button) end
function OnDragScreen() end
function OnEngineLog(message, trace, type) end
function OnKeyUp(key) end

function PeakMemory()
  local status = io.open("/proc/self/status")
  local peak = status and status:read("*a"):match("VmHWM:%s*(%d+)")
  if status then status:close() end
  return tostring(peak)
end

function ReleaseGame()
  print("soundtrack: peak memory " .. PeakMemory() .. " kB")
end
LUA

content="$tmp/content/version1.0/0/Android"
out=$("$velhost" pack build "$game" "$content" 2>&1) || fail "pack build: $out"
echo '{"maintenance": {"status": "false"}}' > "$content/update.json"
out=$("$velhost" update "$game" --data-dir "$tmp/data" --timeout 30 \
  --set "m_baseDownloadResourceURL=file://$tmp/content/" 2>&1) || fail "update: $out"
rm -rf "$game/Lua" "$music"

# 300 frames of 20 ms: 5.98 s of game time.
out=$("$velhost" run "$game" --resources internet --data-dir "$tmp/data" --fixed-dt 0.02 \
  --frames 300 --timeout 60 --fail-on-error --audio-out "$tmp/out.wav" 2>&1) \
  || fail "the run exited with $?: $out"
[ "$(echo "$out" | grep -c "loaded track[1-8]: 600 s")" -eq 8 ] \
  || fail "not all eight tracks loaded: $out"
before=$(echo "$out" | sed -n 's/.*soundtrack: peak memory before loading \([0-9]*\) kB.*/\1/p')
peak=$(echo "$out" | sed -n 's/.*soundtrack: peak memory \([0-9]*\) kB.*/\1/p')
echo "peak memory: $before kB before the tracks, $peak kB at the end"
[ -n "$before" ] && [ -n "$peak" ] && [ $((peak - before)) -lt 75000 ] \
  || fail "peak memory ${before} kB before the eight tracks, ${peak} kB with them"
# The music: 0.8 full scale at half volume.
level=$(sox "$tmp/out.wav" -n remix 1 trim 1 4 stat 2>&1 | sed -n 's/^Rough   frequency: *//p')
awk -v v="$level" 'BEGIN { exit !(v >= 325 && v <= 335) }' || fail "the music is at ${level} Hz"
amplitude=$(sox "$tmp/out.wav" -n remix 1 trim 1 4 stat 2>&1 | sed -n 's/^Maximum amplitude: *//p')
awk -v v="$amplitude" 'BEGIN { exit !(v >= 0.37 && v <= 0.43) }' \
  || fail "the music's peak is ${amplitude}"
echo "PASS"
