-- Loads the game and reports ready after a few frames, as a real preload would while it
-- loads tables and packs.
require "Game"

local polls = 0
return function()
  polls = polls + 1
  print("preload: step " .. polls .. " of 3")
  return polls >= 3
end
