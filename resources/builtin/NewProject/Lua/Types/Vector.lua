-- Script-side vectors; the host builds them through the _VectorNCtor_ globals.
local function define(name, fields)
  local T = {}
  T.__index = T
  T.__tostring = function(v)
    local parts = {}
    for i, f in ipairs(fields) do parts[i] = string.format("%.1f", v[f]) end
    return name .. "(" .. table.concat(parts, ", ") .. ")"
  end
  T.New = function(...)
    local args = { ... }
    local v = {}
    for i, f in ipairs(fields) do v[f] = args[i] or 0 end
    return setmetatable(v, T)
  end
  _G[name] = T
  return T.New
end

_Vector2Ctor_ = define("Vector2", { "x", "y" })
_Vector3Ctor_ = define("Vector3", { "x", "y", "z" })
_Vector4Ctor_ = define("Vector4", { "x", "y", "z", "w" })
