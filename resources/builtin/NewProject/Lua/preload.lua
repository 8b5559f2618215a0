-- Runs once per frame until it returns true: load tables and packs here, then StartGame runs.
require "Types/Vector"
require "Types/Rect"
require "Game"

return function()
  return true
end
