-- Small builders of UI objects on layer 5: sprites of the game's atlas, labels, buttons.
local Sound = require "Match.Sound"
local Ui = {}

Ui.atlas = nil  -- the game's atlas, loaded by preload

local function Child(parent, name, x, y)
  local go = GameObject.New(name)
  go.layer = 5
  go.transform:SetParent(parent.transform, false)
  go.transform.localPosition = Vector3.New(x or 0, y or 0, 0)
  return go
end
Ui.Child = Child

-- A screen: an object under the UI root with its own panel, drawn above panels of lower depth.
function Ui.Screen(name, depth)
  local root = GameObject.Find("UI_Root(2D)")
  local go = Child(root, name)
  go:AddComponent("UIPanel").depth = depth or 0
  return go
end

function Ui.Sprite(parent, name, spriteName, x, y, w, h, depth)
  local go = Child(parent, name, x, y)
  local sprite = go:AddComponent("UISprite")
  sprite.atlas = Ui.atlas
  sprite.spriteName = spriteName
  sprite:SetDimensions(w, h)
  sprite.depth = depth or 0
  return go, sprite
end

-- `color` is markup's hex colour ("ffffff").
function Ui.Label(parent, name, text, x, y, size, color, depth, width)
  local go = Child(parent, name, x, y)
  local label = go:AddComponent("UILabel")
  label:SetDimensions(width or 600, size + 16)
  label.fontSize = size
  label.depth = depth or 10
  label.text = color and ("[" .. color .. "]" .. text .. "[-]") or text
  return go, label
end

function Ui.SetText(label, text, color)
  label.text = color and ("[" .. color .. "]" .. text .. "[-]") or text
end

-- A sliced button with a caption that calls `onClick()` when clicked (and pops a little).
function Ui.Button(parent, name, caption, x, y, w, h, onClick, spriteName, depth)
  depth = depth or 20
  local go = Ui.Sprite(parent, name, spriteName or "button", x, y, w, h, depth)
  go:AddComponent("BoxCollider").size = Vector3.New(w, h, 1)
  local _, label = Ui.Label(go, "caption", caption, 0, 2, math.floor(h * 0.42), "ffffff",
                            depth + 1, w)
  UIEventListener.Get(go).onClick = function()
    local t = TweenScale.Begin(go, 0.08, Vector3.New(1.08, 1.08, 1))
    t.style = 2  -- ping-pong: back to its size
    t:AddOnFinished(function() go.transform.localScale = Vector3.New(1, 1, 1) end)
    Sound.Play("click")
    onClick()
  end
  return go, label
end

return Ui
