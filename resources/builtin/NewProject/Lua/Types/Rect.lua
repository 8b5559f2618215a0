Rect = {}
Rect.__index = Rect
Rect.__tostring = function(r)
  return string.format("Rect(%.1f, %.1f, %.1f, %.1f)", r.x, r.y, r.width, r.height)
end

function _RectCtor_(x, y, width, height)
  return setmetatable({ x = x or 0, y = y or 0, width = width or 0, height = height or 0 }, Rect)
end
