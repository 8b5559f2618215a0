-- The game: a title in the middle of the screen and a tap counter. The host calls the global
-- functions below (StartGame once, TickGame every frame, OnClickScreen on a tap, ...).
local taps = 0
local counter -- the label that counts the taps

-- A label on a new object under `parent`, on the UI layer (5).
local function Label(parent, name, y, size, text)
  local go = GameObject.New(name)
  go.layer = 5
  go.transform:SetParent(parent, false)
  go.transform.localPosition = Vector3.New(0, y, 0)
  local label = go:AddComponent("UILabel")
  label:SetDimensions(900, size + 20)
  label.fontSize = size
  label.text = text
  return label
end

function StartGame()
  print("StartGame: @NAME@ is running")
  local root = GameObject.Find("UI_Root(2D)")
  local screen = GameObject.New("screen")
  screen.layer = 5
  screen.transform:SetParent(root.transform, false)
  screen:AddComponent("UIPanel")
  Label(screen.transform, "title", 60, 56, "@NAME@")
  counter = Label(screen.transform, "taps", -30, 28, "tap the screen")
end

function TickGame(dt) end

function LateTickGame(dt) end

function OnClickScreen(button)
  taps = taps + 1
  counter.text = "taps: " .. taps
  print("taps: " .. taps)
end

function OnKeyUp(key)
  if key == 27 then -- Escape
    print("Escape: quitting")
    Application.Quit()
  end
end

-- Every log line of the host and the scripts, as it is written.
function OnEngineLog(message, stackTrace, logType) end

function ReleaseGame()
  print("ReleaseGame: " .. taps .. " taps")
end
