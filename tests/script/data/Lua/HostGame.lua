-- Uses the script surface from the host's own entry points, then releases the game from a frame.
local frames = 0

function StartGame()
  local version, build = GameUtil.GetAppVersionInfo()
  local go = GameObject.New("FromScript")
  local data = go:AddComponent("CommonUserData")
  data.strValue = GameUtil.GetMD5("velhost")
  Debug.LogInfo("StartGame " .. version .. "." .. build .. " " .. go.name .. " " .. data.strValue)
end

function TickGame(dt)
  frames = frames + 1
  if frames == 3 then
    Debug.LogInfo("releasing after " .. frames .. " frames")
    GameUtil.ReleaseGame()
    Debug.LogInfo("still running until the frame returns")
  end
end

function LateTickGame(dt) end
function OnSceneLoaded(name) end
function OnEngineLog(message, trace, type) end

function ReleaseGame()
  collectgarbage()
  Debug.LogInfo("ReleaseGame objects " .. Debug.GetObjectCount())
end
