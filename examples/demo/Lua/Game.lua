-- The demo game: shows the host's lifecycle and its per-frame entries.
local frames = 0
local elapsed = 0

local seconds = 0

function StartGame()
  print("StartGame: the game is running")
  -- Timers run on real time: a repeating one counts seconds, a once-timer ends the demo.
  GameUtil.AddGlobalTimer(1, false, function()
    seconds = seconds + 1
    print(string.format("timer: %d s", seconds))
  end)
  GameUtil.AddGlobalTimer(3, true, function()
    print("timer: 3 s are up, quitting")
    Application.Quit()
  end)
end

function TickGame(dt)
  frames = frames + 1
  elapsed = elapsed + dt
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
