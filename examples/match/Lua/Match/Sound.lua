-- The game's sounds from the pack "sounds/match": short effects on VelSoundManager's effect
-- channels and one looping piece of music. A clip that fails to load stays silent.
local Sound = {}

local PACK = "sounds/match"
local FOLDER = "Assets/Sounds/match/"
local EFFECTS = {"click", "swap", "miss", "pop", "combo", "timeup", "best"}
local MUSIC_VOLUME = 0.5
local EFFECT_VOLUME = 0.7

local clips = {}

local function Load(file, done)
  GameUtil.AsyncLoad({abName = PACK, resName = FOLDER .. file}, done)
end

-- Starts loading every clip; the music starts as soon as it is in.
function Sound.Load()
  for _, name in ipairs(EFFECTS) do
    Load(name .. ".wav", function(clip) clips[name] = clip end)
  end
  Load("music.ogg", function(clip)
    print(string.format("sound: music of %.1f s", clip.length))
    VelSoundManager.GetInstance():PlayBackgroundMusic(clip, true, MUSIC_VOLUME, function()
      print(string.format("sound: the music played through once at %.2f", Time.time))
    end)
  end)
end

-- Plays the effect `name` once, over whatever plays.
function Sound.Play(name)
  local clip = clips[name]
  if not clip then return end
  print(string.format("sound: %s at %.2f", name, Time.time))
  VelSoundManager.GetInstance():PlaySound(clip, EFFECT_VOLUME)
end

return Sound
