-- Gem Garden: swap neighbouring gems to line up three or more before the time runs out.
-- Screens: title, board (with a pause dialog) and result; the best score stays in the
-- preferences. Effects and a looping piece of music play through VelSoundManager (Match.Sound).
local Board = require "Match.Board"
local Sound = require "Match.Sound"
local Texts = require "Match.Texts"
local Ui = require "Match.Ui"

local COLS, ROWS, CELL = 7, 7, 86
local ROUND_SECONDS = 45
local BOARD_X, BOARD_Y = -150, -20
local GEMS = {"gem_red", "gem_orange", "gem_green", "gem_blue", "gem_purple"}
local BEST = "match.best"
local ROUNDS = "match.rounds"

local screen      -- the screen shown (an object under the UI root)
local overlay     -- the pause dialog, when open
local round       -- the round being played, on the board screen

local ShowTitle, ShowBoard, ShowResult

local function Clear()
  if overlay then Object.Destroy(overlay) end
  if screen then Object.Destroy(screen) end
  overlay, screen, round = nil, nil, nil
  Time.timeScale = 1
end

local function Background(parent)
  Ui.Sprite(parent, "background", "background", 0, 0, 1280, 720, 0)
end

-- Title --------------------------------------------------------------------------------------

ShowTitle = function()
  Clear()
  print("screen: title")
  screen = Ui.Screen("Title", 0)
  Background(screen)
  for i, name in ipairs(GEMS) do
    local go = Ui.Sprite(screen, "decor" .. i, name, -260 + (i - 1) * 130, 170, 90, 90, 2)
    local t = TweenPosition.Begin(go, 0.9 + i * 0.1, Vector3.New(-260 + (i - 1) * 130, 190, 0))
    t.style = 2
    t.method = 3
  end
  Ui.Label(screen, "title", Texts.Get("title"), 0, 60, 72, "fff4c2", 10, 900)
  Ui.Label(screen, "tagline", Texts.Get("tagline"), 0, -10, 28, "d6e4ff", 10, 1000)
  Ui.Button(screen, "PlayButton", Texts.Get("play"), 0, -110, 280, 90, function() ShowBoard() end)
  Ui.Button(screen, "LanguageButton", Texts.Get("language"), 0, -220, 200, 64, function()
    Texts.SetLanguage(Texts.Language() == "en" and "zh" or "en")
    print("language: " .. Texts.Language())
    ShowTitle()
  end, "button_blue")
  local best = PlayerPrefs.GetInt(BEST, 0)
  print("title: best " .. best)
  Ui.Label(screen, "best", Texts.Get("best", best), 0, -300, 30, "ffd966", 10)
end

-- Board --------------------------------------------------------------------------------------

local function CellPosition(c, r)
  return Vector3.New(BOARD_X + (c - (COLS + 1) / 2) * CELL, BOARD_Y + (r - (ROWS + 1) / 2) * CELL, 0)
end

local function Key(c, r) return c .. "," .. r end

-- Moves on the board follow game time, so the pause (time scale 0) holds them where they are;
-- tweens otherwise run on real time.
local function Move(go, seconds, to)
  local t = TweenPosition.Begin(go, seconds, to)
  t.ignoreTimeScale = false
  return t
end

-- Runs `fn` once every tween of `tweens` has finished (at once for none).
local function AfterAll(tweens, fn)
  local left = #tweens
  if left == 0 then return fn() end
  for _, t in ipairs(tweens) do
    t:AddOnFinished(function()
      left = left - 1
      if left == 0 then fn() end
    end)
  end
end

local function UpdateHud()
  local seconds = math.max(0, math.ceil(round.left))
  if round.shown == round.score * 1000 + seconds then return end
  round.shown = round.score * 1000 + seconds
  Ui.SetText(round.scoreLabel, tostring(round.score), "2e7d32")
  Ui.SetText(round.timeLabel, tostring(seconds), seconds <= 10 and "d84315" or "37474f")
end

local function Select(cell)
  round.selected = cell
  round.ring:SetActive(cell ~= nil)
  if cell then round.ring.transform.localPosition = CellPosition(cell.c, cell.r) end
end

local Resolve

-- Swaps two gems on the board and on the screen; back again when no run comes of it.
local function TrySwap(c1, r1, c2, r2)
  local b = round.board
  round.busy = true
  Select(nil)
  local a, z = round.gems[Key(c1, r1)], round.gems[Key(c2, r2)]
  b:Swap(c1, r1, c2, r2)
  round.gems[Key(c1, r1)], round.gems[Key(c2, r2)] = z, a
  Sound.Play("swap")
  local moves = {Move(a, 0.15, CellPosition(c2, r2)), Move(z, 0.15, CellPosition(c1, r1))}
  AfterAll(moves, function()
    if not round then return end
    local found, count = b:FindRuns()
    if count > 0 then
      print(string.format("swap: (%d,%d) with (%d,%d)", c1, r1, c2, r2))
      round.combo = 0
      return Resolve(found, count)
    end
    print(string.format("swap: (%d,%d) with (%d,%d) makes no run, back", c1, r1, c2, r2))
    Sound.Play("miss")
    b:Swap(c1, r1, c2, r2)
    round.gems[Key(c1, r1)], round.gems[Key(c2, r2)] = a, z
    AfterAll({Move(a, 0.15, CellPosition(c1, r1)), Move(z, 0.15, CellPosition(c2, r2))},
             function() if round then round.busy = false end end)
  end)
end

local function MakeGem(c, r, kind, at)
  local go = Ui.Sprite(round.gemLayer, "gem", GEMS[kind], at.x, at.y, 76, 76, 5)
  go:AddComponent("BoxCollider").size = Vector3.New(CELL, CELL, 1)
  local listener = UIEventListener.Get(go)
  listener.onPress = function(g, pressed)
    if pressed then round.dragFrom, round.dragged = g, {x = 0, y = 0} end
  end
  listener.onDrag = function(g, delta)
    if not round or round.busy or round.dragFrom ~= g then return end
    local d = round.dragged
    d.x, d.y = d.x + delta.x, d.y + delta.y
    if math.abs(d.x) < 30 and math.abs(d.y) < 30 then return end
    round.dragFrom = nil
    local cell = round.cellOf(g)
    local dc, dr = 0, 0
    if math.abs(d.x) > math.abs(d.y) then dc = d.x > 0 and 1 or -1 else dr = d.y > 0 and 1 or -1 end
    local c2, r2 = cell.c + dc, cell.r + dr
    if c2 >= 1 and c2 <= COLS and r2 >= 1 and r2 <= ROWS then TrySwap(cell.c, cell.r, c2, r2) end
  end
  listener.onClick = function(g)
    if not round or round.busy or round.paused then return end
    local cell = round.cellOf(g)
    local sel = round.selected
    if sel and Board.Adjacent(sel.c, sel.r, cell.c, cell.r) then
      TrySwap(sel.c, sel.r, cell.c, cell.r)
    elseif sel and sel.c == cell.c and sel.r == cell.r then
      Select(nil)
    else
      Select(cell)
    end
  end
  round.gems[Key(c, r)] = go
  return go
end

-- Clears the runs found, scores them, lets the gems fall, and goes on while new runs appear.
Resolve = function(found, count)
  local b = round.board
  round.combo = round.combo + 1
  round.score = round.score + count * 10 * round.combo
  UpdateHud()
  Sound.Play(round.combo > 1 and "combo" or "pop")
  if round.combo > 1 then
    Ui.SetText(round.comboLabel, Texts.Get("combo", round.combo), "ffd966")
    round.comboLabel.gameObject:SetActive(true)
  end
  local pops = {}
  for _, cell in pairs(found) do
    local go = round.gems[Key(cell.c, cell.r)]
    round.gems[Key(cell.c, cell.r)] = nil
    local t = TweenScale.Begin(go, 0.18, Vector3.New(0.1, 0.1, 1))
    t.ignoreTimeScale = false
    t:AddOnFinished(function() Object.Destroy(go) end)
    pops[#pops + 1] = t
  end
  AfterAll(pops, function()
    if not round then return end
    local falls = b:Collapse(found)
    local moving, moved = {}, {}
    for _, f in ipairs(falls) do
      if not f.new then moved[Key(f.c, f.from)] = round.gems[Key(f.c, f.from)] end
    end
    for _, f in ipairs(falls) do
      local go
      if f.new then
        go = MakeGem(f.c, f.to, b:Get(f.c, f.to), CellPosition(f.c, f.from))
      else
        go = moved[Key(f.c, f.from)]
        if round.gems[Key(f.c, f.from)] == go then round.gems[Key(f.c, f.from)] = nil end
        round.gems[Key(f.c, f.to)] = go
      end
      local t = Move(go, 0.08 * (f.from - f.to) + 0.05, CellPosition(f.c, f.to))
      t.method = 1
      moving[#moving + 1] = t
    end
    AfterAll(moving, function()
      if not round then return end
      local more, n = b:FindRuns()
      if n > 0 then return Resolve(more, n) end
      round.comboLabel.gameObject:SetActive(false)
      if not b:FindMove() then
        print("board: no move left, a new board")
        return ShowBoard(round.score, round.left)
      end
      local c1, r1, c2, r2 = b:FindMove()
      print(string.format("hint: (%d,%d) with (%d,%d)", c1, r1, c2, r2))
      round.busy = false
    end)
  end)
end

local function Pause(open)
  if not round or round.over then return end
  if open and not overlay then
    print("screen: pause")
    round.paused = true
    Time.timeScale = 0
    overlay = Ui.Screen("Pause", 10)
    Ui.Sprite(overlay, "shade", "shade", 0, 0, 1280, 720, 0):AddComponent("BoxCollider").size =
      Vector3.New(1280, 720, 1)
    Ui.Sprite(overlay, "panel", "panel", 0, 0, 460, 380, 1)
    Ui.Label(overlay, "title", Texts.Get("paused"), 0, 110, 52, "5d4037", 10)
    Ui.Button(overlay, "ResumeButton", Texts.Get("resume"), 0, 10, 280, 80, function() Pause(false) end)
    Ui.Button(overlay, "QuitButton", Texts.Get("quit"), 0, -100, 280, 80, function() ShowTitle() end,
              "button_blue")
  elseif not open and overlay then
    print("screen: resume")
    Object.Destroy(overlay)
    overlay = nil
    round.paused = false
    Time.timeScale = 1
  end
end

-- A new board; `score` and `left` carry a round on when the old board had no move left.
ShowBoard = function(score, left)
  Clear()
  local rounds = PlayerPrefs.GetInt(ROUNDS, 0)
  if not score then
    rounds = rounds + 1
    PlayerPrefs.SetInt(ROUNDS, rounds)
    PlayerPrefs.Save()
  end
  -- The same round number gives the same boards: scripted rounds repeat.
  math.randomseed(1000 + rounds * 7 + math.floor(left or 0))
  print("screen: board")
  screen = Ui.Screen("Board", 0)
  Background(screen)
  round = {score = score or 0, left = left or ROUND_SECONDS, combo = 0, gems = {}, busy = false}
  round.board = Board.New(COLS, ROWS)
  Ui.Sprite(screen, "board", "board", BOARD_X, BOARD_Y, COLS * CELL + 36, ROWS * CELL + 36, 1)
  for c = 1, COLS do
    for r = 1, ROWS do
      local p = CellPosition(c, r)
      Ui.Sprite(screen, "cell", "cell", p.x, p.y, CELL - 4, CELL - 4, 2)
    end
  end
  round.gemLayer = Ui.Child(screen, "gems")
  round.ring = Ui.Sprite(screen, "selected", "select", 0, 0, CELL, CELL, 6)
  round.ring:SetActive(false)
  for c = 1, COLS do
    for r = 1, ROWS do MakeGem(c, r, round.board:Get(c, r), CellPosition(c, r)) end
  end
  function round.cellOf(go)
    for key, g in pairs(round.gems) do
      if g == go then
        local c, r = key:match("(%d+),(%d+)")
        return {c = tonumber(c), r = tonumber(r)}
      end
    end
  end
  -- The side bar: score, time, best, pause.
  local hx = 390
  Ui.Sprite(screen, "hud", "panel", hx, 40, 300, 420, 1)
  Ui.Label(screen, "scoreTitle", Texts.Get("score"), hx, 190, 30, "8d6e63", 10, 280)
  _, round.scoreLabel = Ui.Label(screen, "score", "0", hx, 135, 56, "ffffff", 10, 280)
  Ui.Label(screen, "timeTitle", Texts.Get("time"), hx, 60, 30, "8d6e63", 10, 280)
  _, round.timeLabel = Ui.Label(screen, "time", "", hx, 5, 56, "ffffff", 10, 280)
  Ui.Label(screen, "best", Texts.Get("best", PlayerPrefs.GetInt(BEST, 0)), hx, -80, 28, "8d6e63",
           10, 280)
  _, round.comboLabel = Ui.Label(screen, "combo", "", hx, -250, 40, "ffd966", 10, 300)
  round.comboLabel.gameObject:SetActive(false)
  local pause = Ui.Sprite(screen, "PauseButton", "pause", 590, 310, 64, 64, 20)
  pause:AddComponent("BoxCollider").size = Vector3.New(64, 64, 1)
  UIEventListener.Get(pause).onClick = function() Pause(true) end
  UpdateHud()
  local c1, r1, c2, r2 = round.board:FindMove()
  print(string.format("hint: (%d,%d) with (%d,%d)", c1, r1, c2, r2))
end

-- Result -------------------------------------------------------------------------------------

ShowResult = function(score)
  Clear()
  local best = PlayerPrefs.GetInt(BEST, 0)
  local newBest = score > best
  if newBest then
    PlayerPrefs.SetInt(BEST, score)
    PlayerPrefs.Save()
  end
  print(string.format("screen: result, score %d, best %d%s", score, math.max(best, score),
                      newBest and " (new)" or ""))
  screen = Ui.Screen("Result", 0)
  Background(screen)
  Ui.Sprite(screen, "panel", "panel", 0, 0, 560, 520, 1)
  Ui.Label(screen, "title", Texts.Get("times_up"), 0, 180, 56, "5d4037", 10)
  Ui.Label(screen, "score", Texts.Get("your_score", score), 0, 90, 40, "2e7d32", 10)
  Ui.Label(screen, "best", Texts.Get("best", math.max(best, score)), 0, 35, 30, "8d6e63", 10)
  if newBest then
    Sound.Play("best")
    local star = Ui.Sprite(screen, "star", "star", -150, -25, 56, 56, 5)
    local t = TweenScale.Begin(star, 0.5, Vector3.New(1.25, 1.25, 1))
    t.style = 2
    Ui.Label(screen, "newBest", Texts.Get("new_best"), 20, -25, 34, "e65100", 10, 300)
  end
  Ui.Button(screen, "AgainButton", Texts.Get("again"), 0, -110, 300, 84, function() ShowBoard() end)
  Ui.Button(screen, "TitleButton", Texts.Get("menu"), 0, -205, 300, 70, function() ShowTitle() end,
            "button_blue")
end

-- Entry points -------------------------------------------------------------------------------

-- The 1280 x 720 design is shown whole: on a screen narrower than 16:9 the UI root is made
-- taller (bands above and below) rather than cutting off the side bar and the pause button.
local fittedTo
local function FitScreen()
  local w, h = Screen.width, Screen.height
  if w <= 0 or h <= 0 or fittedTo == w .. "x" .. h then return end
  fittedTo = w .. "x" .. h
  local height = math.max(720, math.ceil(1280 * h / w))
  GameObject.Find("UI_Root(2D)"):GetComponent("UIRoot").activeHeight = height
  print("screen: " .. fittedTo .. ", " .. height .. " units high")
end

function StartGame()
  print("StartGame: Gem Garden, language " .. Texts.Language())
  FitScreen()
  ShowTitle()
end

function TickGame(dt)
  FitScreen()
  if not round or round.paused or round.over then return end
  round.left = round.left - Time.deltaTime
  if round.left <= 0 then
    round.over = true
    local score = round.score
    -- Whatever is still falling lands before the result shows.
    GameUtil.AddGlobalTimer(0.6, true, function() ShowResult(score) end)
    print("round: time is up")
    Sound.Play("timeup")
  end
  UpdateHud()
end

function LateTickGame(dt) end
-- The board hears its own taps and drags; the screen-wide entries are not needed.
function OnClickScreen(button) end
function OnDragScreen() end
function OnEngineLog(message, trace, type) end

function OnKeyUp(key)
  if key == 27 and round then Pause(not round.paused) end
end

function ReleaseGame()
  print("ReleaseGame: released")
end
