-- The demo game: shows the host's lifecycle and its per-frame entries.
local frames = 0
local elapsed = 0

local seconds = 0
local clock  -- the label that shows the seconds
local frameLabel  -- the label that counts the frames

-- A label on a new object under `parent`, on the UI layer.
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

-- What the demo shows: a title, a hint, a clock and a frame counter in the middle of the screen.
local function BuildScreen()
  local root = GameObject.Find("UI_Root(2D)")
  if root == nil then return end
  local screen = GameObject.New("demo")
  screen.layer = 5
  screen.transform:SetParent(root.transform, false)
  screen:AddComponent("UIPanel")
  Label(screen.transform, "title", 110, 64, "Velhost 演示")
  Label(screen.transform, "hint", 30, 26, "[a0c4ff]点击屏幕、拖动或按 Esc，看日志里的回调[-]")
  clock = Label(screen.transform, "clock", -40, 32, "0 s")
  frameLabel = Label(screen.transform, "frames", -100, 22, "frame 0")
end

function StartGame()
  print("StartGame: the game is running")
  BuildScreen()
  -- Timers run on real time: a repeating one counts seconds, a once-timer ends the demo.
  GameUtil.AddGlobalTimer(1, false, function()
    seconds = seconds + 1
    print(string.format("timer: %d s", seconds))
    if clock then clock.text = string.format("%d s", seconds) end
  end)
  GameUtil.AddGlobalTimer(3, true, function()
    print("timer: 3 s are up, quitting")
    Application.Quit()
  end)
end

function TickGame(dt)
  frames = frames + 1
  elapsed = elapsed + dt
  if frameLabel and frames % 10 == 0 then frameLabel.text = "frame " .. frames end
  if frames % 60 == 0 then
    print(string.format("TickGame: frame %d, %.2f s of real time", frames, elapsed))
  end
end

function LateTickGame(dt) end

function OnClickScreen(button)
  print("OnClickScreen(" .. button .. ")")
end

function OnDragScreen()
  print("OnDragScreen()")
end

function OnMultiTouchBegin(p0, p1)
  print("OnMultiTouchBegin " .. tostring(p0) .. " " .. tostring(p1))
end
function OnMultiTouchMove(p0, p1) end
function OnMultiTouchPrepareEnd(p0, p1)
  print("OnMultiTouchPrepareEnd " .. tostring(p0) .. " " .. tostring(p1))
end
function OnMultiTouchEnd()
  print("OnMultiTouchEnd()")
end

function OnKeyUp(key)
  print("OnKeyUp(" .. key .. ")" .. (key == 27 and " escape" or ""))
end

function OnAppPause(paused)
  print("OnAppPause(" .. tostring(paused) .. ")")
end

function OnSceneLoaded(name)
  print("OnSceneLoaded(" .. name .. ")")
end

function OnEngineLog(message, stackTrace, logType) end

function ReleaseGame()
  print(string.format("ReleaseGame: released after %d frames", frames))
end
