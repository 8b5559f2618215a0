"""`velhost run --profile FILE --profile-summary` on a game with one slow function: the summary
names it first, and the trace holds it as named slices inside the host's calls, properly nested,
with timestamps that never go back."""
import json
import os
import unittest

import project

SLOW = """
local function Fast(n)
  return n + 1
end

function SlowSum(n)
  local total = 0
  for i = 1, n do
    total = total + math.sin(i) * math.cos(i)
  end
  return total
end

function StartGame() end
function LateTickGame() end

function TickGame(dt)
  local x = 0
  for i = 1, 200 do x = Fast(x) end
  SlowSum(50000)
end
"""


class Profile(unittest.TestCase):
    def setUp(self):
        self.game = project.Project({
            "preload.lua": 'require "Game.Slow"\nreturn function() return true end\n',
            "Game/Slow.lua": SLOW,
        })
        self.addCleanup(self.game.remove)

    def test_slow_function_leads_the_summary_and_is_sliced_in_the_trace(self):
        trace = os.path.join(self.game.root, "trace.json")
        run = self.game.start("--frames", "20", "--fixed-dt", "0.02", "--timeout", "60",
                              "--profile", trace, "--profile-summary")
        self.assertEqual(run.wait(60), 0, self.game.log())
        log = self.game.log()
        lines = log.splitlines()
        header = lines.index("   self ms       %  samples  function")
        self.assertIn("SlowSum Game/Slow.lua:6", lines[header + 1], log)
        self.assertIn("slowest frames:", log)
        self.assertRegex(log, r"frame \d+: [\d.]+ ms: update [\d.]+, TickGame [\d.]+")

        with open(trace) as f:
            events = json.load(f)["traceEvents"]
        stack = []
        last = 0.0
        slow_in_tick = 0
        counters = set()
        for e in events:
            if e["ph"] == "M":
                continue
            self.assertGreaterEqual(e["ts"], last, e)
            last = e["ts"]
            if e["ph"] == "B":
                stack.append(e["name"])
                if e["name"] == "SlowSum Game/Slow.lua:6":
                    self.assertIn("TickGame", stack, stack)
                    self.assertEqual(stack[0], "frame")
                    slow_in_tick += 1
            elif e["ph"] == "E":
                self.assertTrue(stack, e)
                self.assertEqual(stack.pop(), e["name"])
            elif e["ph"] == "C":
                counters.add(e["name"])
        self.assertEqual(stack, [])
        self.assertGreaterEqual(slow_in_tick, 15)  # every frame once the game has started
        names = {e.get("name") for e in events}
        for phase in ("frame", "input", "update", "late update", "tasks", "audio mix", "network",
                      "StartGame", "TickGame", "LateTickGame"):
            self.assertIn(phase, names)
        self.assertTrue({"frame time (ms)", "script heap (KiB)"} <= counters, counters)

    def test_an_unwritable_trace_file_is_refused_before_the_first_frame(self):
        run = self.game.start("--frames", "2", "--profile",
                              os.path.join(self.game.root, "no-such-dir", "trace.json"))
        self.assertEqual(run.wait(60), 2, self.game.log())
        self.assertIn("--profile: ", self.game.log())


if __name__ == "__main__":
    project.take_arguments()
    unittest.main()
