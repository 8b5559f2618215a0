-- Five script workloads, the same file for the host and for plain interpreters:
-- `lua5.1 speed.lua NAME [N]` prints the CPU seconds of N runs of the workload NAME; the host
-- calls `SpeedMeasure(NAME, N)` in its own state.
local Workloads = {}

-- Number crunching: integer and floating-point arithmetic in nested loops.
function Workloads.arith()
  local sum, x = 0, 1.5
  for i = 1, 60000000 do
    x = x * 1.000001 + (i % 7) * 0.25
    sum = sum + (i * 3) % 11 - x / (i + 1)
  end
  return sum
end

-- Array and hash tables: fill, read back, update by string keys.
function Workloads.tables()
  local keys = {}
  for i = 1, 200 do keys[i] = "k" .. i end
  local total = 0
  for round = 1, 11000 do
    local a, h = {}, {}
    for i = 1, 5000 do a[i] = i * round end
    for i = 1, #a do total = total + a[i] end
    for i = 1, 200 do h[keys[i]] = i end
    for j = 1, 20 do
      for i = 1, 200 do
        local k = keys[i]
        h[k] = h[k] + j
      end
    end
    total = total + h.k1
  end
  return total
end

-- Strings: formatting, concatenation, searching and splitting.
function Workloads.strings()
  local count = 0
  for round = 1, 14000 do
    local parts = {}
    for i = 1, 100 do parts[i] = string.format("%d:%s", i, "item" .. i) end
    local line = table.concat(parts, ",")
    for key, value in line:gmatch("(%d+):(%a+%d+)") do
      if value:sub(-1) == "7" then count = count + #key end
    end
    count = count + (line:find("item50", 1, true) or 0) + #line:upper():lower()
  end
  return count
end

-- Closures: functions made in a loop, capturing and updating upvalues, called through tables.
function Workloads.closures()
  local total = 0
  for round = 1, 5000 do
    local handlers = {}
    for i = 1, 1000 do
      local count = i
      handlers[i] = function(step) count = count + step return count end
    end
    for i = 1, #handlers do total = total + handlers[i](round) end
  end
  return total
end

-- Small objects: a class through a metatable, many short-lived instances and method calls.
local Point = {}
Point.__index = Point
function Point.new(x, y) return setmetatable({x = x, y = y}, Point) end
function Point:add(o) return Point.new(self.x + o.x, self.y + o.y) end
function Point:length2() return self.x * self.x + self.y * self.y end

function Workloads.objects()
  local total = 0
  for round = 1, 1200 do
    local list = {}
    for i = 1, 5000 do list[i] = Point.new(i, round) end
    local acc = Point.new(0, 0)
    for i = 1, #list do acc = acc:add(list[i]) end
    total = total + acc:length2() % 1000
  end
  return total
end

function SpeedMeasure(name, runs)
  local work = assert(Workloads[name], "no workload " .. tostring(name))
  local start = os.clock()
  for _ = 1, runs or 1 do work() end
  return os.clock() - start
end

if arg and arg[1] then print(string.format("%.6f", SpeedMeasure(arg[1], tonumber(arg[2])))) end
