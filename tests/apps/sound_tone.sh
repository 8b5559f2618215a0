#!/bin/sh
# Sound end to end, as a released game hears it: a project whose two clips (a 440 Hz WAV at
# 44.1 kHz and a 1 kHz Ogg Vorbis at 22.05 kHz) travel in a pack with its scripts, built onto a
# file:// content tree, installed with `velhost update` and run from the packs. The script plays
# the WAV through VelSoundManager.PlaySound and the Ogg as background music; `--audio-out`
# captures the mix, and sox finds each tone's frequency and level where it was played, silence
# elsewhere, and exactly the samples of the game time run.
# Usage: sound_tone.sh VELHOST DEMO_DIR
set -u
velhost=$1
demo=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v sox >/dev/null || fail "sox is not installed (scripts/install-deps.sh)"

game="$tmp/tone"
mkdir -p "$game/Lua" "$game/client/Assets/Sounds"
cp -r "$demo/Lua/Types" "$game/Lua/"
echo '{"IsDebug": true}' > "$game/velhost.json"
echo '{"packs": [{"name": "sounds", "folders": ["Assets/Sounds"]}]}' > "$game/packs.json"
sox -n -r 44100 -b 16 -c 1 "$game/client/Assets/Sounds/tone440.wav" synth 1.0 sine 440 vol 0.8 \
  || fail "sox could not make the WAV clip"
sox -n -r 22050 -c 1 "$game/client/Assets/Sounds/tone1000.ogg" synth 1.0 sine 1000 vol 0.8 \
  || fail "sox could not make the Ogg clip"
cat > "$game/Lua/preload.lua" <<'LUA'
-- Loads both clips from the pack, then reports ready.
require "Game"
local started = false
return function()
  if not started then
    started = true
    LoadClips()
  end
  return ClipsLoaded()
end
LUA
cat > "$game/Lua/Game.lua" <<'LUA'
local clips = {}
local played = {}

local function Load(name)
  GameUtil.AsyncLoad({abName = "sounds", resName = "Assets/Sounds/" .. name}, function(clip)
    print(string.format("loaded %s: %.3f s, %d Hz", clip.name, clip.length, clip.frequency))
    clips[name] = clip
  end)
end

function LoadClips()
  Load("tone440.wav")
  Load("tone1000.ogg")
end

function ClipsLoaded() return clips["tone440.wav"] ~= nil and clips["tone1000.ogg"] ~= nil end

function StartGame() print("StartGame") end

-- At 0.5 s of game time the WAV as an effect at half volume, at 2 s the Ogg as music at 0.25;
-- the music calls back after its length. At 3.5 s five effects at full volume at once.
function TickGame(dt)
  local sounds = VelSoundManager.GetInstance()
  if not played.effect and Time.time >= 0.5 then
    played.effect = true
    print("playing the effect at " .. Time.time)
    sounds:PlaySound(clips["tone440.wav"], 0.5)
  end
  if not played.music and Time.time >= 2 then
    played.music = true
    print("playing the music at " .. Time.time)
    sounds:PlayBackgroundMusic(clips["tone1000.ogg"], false, 0.25, function()
      print("music ended at " .. Time.time)
    end)
  end
  if not played.loud and Time.time >= 3.5 then
    played.loud = true
    for _ = 1, 5 do sounds:PlaySound(clips["tone440.wav"], 1) end
  end
end

function LateTickGame(dt) end
function OnClickScreen(button) end
function OnDragScreen() end
function OnEngineLog(message, trace, type) end
function OnKeyUp(key) end
function ReleaseGame() end
LUA

content="$tmp/content/version1.0/0/Android"
out=$("$velhost" pack build "$game" "$content" 2>&1) || fail "pack build: $out"
echo '{"maintenance": {"status": "false"}}' > "$content/update.json"
out=$("$velhost" update "$game" --data-dir "$tmp/data" --timeout 20 \
  --set "m_baseDownloadResourceURL=file://$tmp/content/" 2>&1) || fail "update: $out"
# From the packs only.
rm -rf "$game/Lua" "$game/client/Assets/Sounds"

# 250 frames of 20 ms: 249 steps after the first frame, 4.98 s of game time.
out=$("$velhost" run "$game" --resources internet --data-dir "$tmp/data" --fixed-dt 0.02 \
  --frames 250 --timeout 60 --fail-on-error --audio-out "$tmp/out.wav" 2>&1) \
  || fail "the run exited with $?: $out"
for line in "loaded tone440: 1.000 s, 44100 Hz" "loaded tone1000: 1.000 s, 22050 Hz" \
            "playing the effect at 0.5" "playing the music at 2" "music ended at 3"; do
  echo "$out" | grep -qF "$line" || fail "missing '$line' in: $out"
done
warnings=$(soxi "$tmp/out.wav" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "sox finds fault with the file: $warnings"
[ "$(soxi -r "$tmp/out.wav")" = 48000 ] || fail "not 48 kHz: $(soxi "$tmp/out.wav")"
[ "$(soxi -c "$tmp/out.wav")" = 2 ] || fail "not stereo: $(soxi "$tmp/out.wav")"
samples=$(soxi -s "$tmp/out.wav")
[ "$samples" = 239040 ] || fail "$samples sample frames, not the 239040 of 4.98 s at 48 kHz"

# stat START LENGTH FIELD: one figure of sox's statistics of the left channel over that stretch.
stat() {
  sox "$tmp/out.wav" -n remix 1 trim "$1" "$2" stat 2>&1 | sed -n "s/^$3: *//p"
}
# within VALUE LOW HIGH
within() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }'; }
check() {  # check START LENGTH FIELD LOW HIGH WHAT
  v=$(stat "$1" "$2" "$3")
  echo "$6: $3 $v" >&2
  [ -n "$v" ] && within "$v" "$4" "$5" || fail "$6: $3 $v, not within $4..$5"
}
check 0 0.45 "Maximum amplitude" 0 0.0001 "before the effect"
# The effect: 0.8 full scale at half volume, a sine of RMS 0.4 / sqrt(2).
check 0.6 0.8 "Rough   frequency" 435 445 "the effect"
check 0.6 0.8 "Maximum amplitude" 0.38 0.42 "the effect"
check 0.6 0.8 "RMS     amplitude" 0.27 0.30 "the effect"
check 1.6 0.3 "Maximum amplitude" 0 0.0001 "between the two"
# The music: 0.8 at a quarter, through Vorbis.
check 2.1 0.8 "Rough   frequency" 990 1010 "the music"
check 2.1 0.8 "Maximum amplitude" 0.18 0.22 "the music"
check 2.1 0.8 "RMS     amplitude" 0.13 0.155 "the music"
check 3.1 0.3 "Maximum amplitude" 0 0.0001 "after the music"
# The five loud effects sum to four times full scale; the mix holds them inside it, so no sample
# of the file lies past full scale (sox would count it clipped).
loud=$(sox "$tmp/out.wav" -n remix 1 trim 3.6 0.8 stat 2>&1)
echo "$loud" | grep -qi "clip" && fail "the loud effects: samples past full scale: $loud"
check 3.6 0.8 "Maximum amplitude" 0.99 1.0 "the loud effects"
check 4.6 0.38 "Maximum amplitude" 0 0.0001 "after the loud effects"
echo "PASS"
