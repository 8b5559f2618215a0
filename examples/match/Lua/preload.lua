-- Loads the game's texts and its atlas, then reports ready; the sounds come in as they load.
require "Game"
local Ui = require "Match.Ui"
local Texts = require "Match.Texts"
local Sound = require "Match.Sound"

local started = false
return function()
  if not started then
    started = true
    Texts.Load()
    Sound.Load()
    GameUtil.AsyncLoad({abName = "ui/match", resName = "Assets/Arts/ui/match.atlas.json"},
                       function(atlas) Ui.atlas = atlas end)
  end
  return Ui.atlas ~= nil
end
