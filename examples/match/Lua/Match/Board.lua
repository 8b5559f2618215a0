-- The board's rules, without any drawing: a grid of gem kinds, swaps, runs of three or more,
-- gems falling into the gaps and new ones from the top. Columns and rows count from 1, rows from
-- the bottom.
local Board = {}
Board.__index = Board

Board.KINDS = 5

function Board.New(cols, rows, random)
  local b = setmetatable({cols = cols, rows = rows, random = random or math.random}, Board)
  b.cells = {}
  for c = 1, cols do b.cells[c] = {} end
  -- Filled so that no run exists at the start and at least one swap makes one.
  repeat
    for c = 1, cols do
      for r = 1, rows do
        local kind
        repeat
          kind = b.random(Board.KINDS)
        until not b:MakesRun(c, r, kind)
        b.cells[c][r] = kind
      end
    end
  until b:FindMove() ~= nil
  return b
end

function Board:Get(c, r)
  local column = self.cells[c]
  return column and column[r]
end

-- Whether `kind` at (c, r) would end a run of three with the two cells left of it or below it.
function Board:MakesRun(c, r, kind)
  return (c > 2 and self:Get(c - 1, r) == kind and self:Get(c - 2, r) == kind) or
         (r > 2 and self:Get(c, r - 1) == kind and self:Get(c, r - 2) == kind)
end

function Board.Adjacent(c1, r1, c2, r2)
  return math.abs(c1 - c2) + math.abs(r1 - r2) == 1
end

function Board:Swap(c1, r1, c2, r2)
  self.cells[c1][r1], self.cells[c2][r2] = self.cells[c2][r2], self.cells[c1][r1]
end

-- Every cell in a run of three or more of one kind, as a set keyed "c,r", and how many.
function Board:FindRuns()
  local found, count = {}, 0
  local function mark(c, r)
    local key = c .. "," .. r
    if not found[key] then
      found[key] = {c = c, r = r}
      count = count + 1
    end
  end
  for r = 1, self.rows do
    local c = 1
    while c <= self.cols do
      local kind, e = self:Get(c, r), c
      while kind and self:Get(e + 1, r) == kind do e = e + 1 end
      if kind and e - c >= 2 then for i = c, e do mark(i, r) end end
      c = e + 1
    end
  end
  for c = 1, self.cols do
    local r = 1
    while r <= self.rows do
      local kind, e = self:Get(c, r), r
      while kind and self:Get(c, e + 1) == kind do e = e + 1 end
      if kind and e - r >= 2 then for i = r, e do mark(c, i) end end
      r = e + 1
    end
  end
  return found, count
end

-- A swap that makes a run, as c1, r1, c2, r2, or nil when the board has none.
function Board:FindMove()
  for c = 1, self.cols do
    for r = 1, self.rows do
      for _, d in ipairs({{1, 0}, {0, 1}}) do
        local c2, r2 = c + d[1], r + d[2]
        if c2 <= self.cols and r2 <= self.rows then
          self:Swap(c, r, c2, r2)
          local _, n = self:FindRuns()
          self:Swap(c, r, c2, r2)
          if n > 0 then return c, r, c2, r2 end
        end
      end
    end
  end
  return nil
end

-- Removes the cells of `found`, lets the gems above fall and fills the top with new ones.
-- Returns the moves {c, from, to} of the gems that fell (from > rows for new gems) and the new
-- gems' kinds by "c,r".
function Board:Collapse(found)
  for _, cell in pairs(found) do self.cells[cell.c][cell.r] = nil end
  local falls = {}
  for c = 1, self.cols do
    local to = 1
    for r = 1, self.rows do
      local kind = self.cells[c][r]
      if kind then
        if r ~= to then
          self.cells[c][to] = kind
          self.cells[c][r] = nil
          falls[#falls + 1] = {c = c, from = r, to = to}
        end
        to = to + 1
      end
    end
    local above = self.rows + 1
    for r = to, self.rows do
      self.cells[c][r] = self.random(Board.KINDS)
      falls[#falls + 1] = {c = c, from = above, to = r, new = true}
      above = above + 1
    end
  end
  return falls
end

return Board
