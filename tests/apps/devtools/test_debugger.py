"""The debugger against a real `velhost run --debug 0`: breakpoints (in a module, conditional,
in a script from an installed pack), stepping through a function and a callback, evaluation in
a frame, an error in a timer callback, pause and continue, and clients that leave or speak
garbage while the game goes on."""
import os
import re
import socket
import subprocess
import time
import unittest

import project
from dap_client import DapClient

UTIL = """local M = {}
local scale = 10

function M.Scaled(n)
  local doubled = n * 2
  return doubled * scale
end

function M.Each(list, callback)
  for i = 1, #list do
    callback(list[i], i)
  end
end

return M
"""

MAIN = """local Util = require "Game.Util"
frames = 0

function StartGame()
  print("game started")
end

local function OnItem(value, index)
  local sum = value + index
  return sum
end

function TickGame(dt)
  frames = frames + 1
  local total = 0
  for i = 1, 5 do
    total = total + Util.Scaled(i)
  end
  Util.Each({10, 20}, OnItem)
  if frames == 3 then
    GameUtil.AddGlobalTimer(0.01, true, function()
      local broken = nil
      return broken.field
    end)
  end
  print("tick " .. frames .. " total " .. total)
end

function LateTickGame() end
function OnEngineLog() end
function ReleaseGame() end
"""

FILES = {
    "preload.lua": 'require "Game.Main"\nreturn function() return true end\n',
    "Game/Util.lua": UTIL,
    "Game/Main.lua": MAIN,
}


class DebugSession(unittest.TestCase):
    """A game run with --debug on a port of its choosing, the client attached to it."""
    run_args = ("--debug-wait", "--frames", "300")

    def setUp(self):
        self.game = project.Project(FILES)
        self.addCleanup(self.game.remove)
        self.util = self.game.path("Game/Util.lua")
        self.main = self.game.path("Game/Main.lua")
        self.process = self.start_game()
        self.client = self.attach()

    def start_game(self, *extra):
        process = self.game.start("--debug", "0", *self.run_args, "--fixed-dt", "0.02",
                                  "--fps", "100", "--timeout", "60", *extra)

        def stop():
            if process.poll() is None:
                process.kill()
            process.wait()
        self.addCleanup(stop)
        return process

    def port(self):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            found = re.search(r"debugger: serving the Debug Adapter Protocol on [^\s]+:(\d+)",
                              self.game.log())
            if found:
                return int(found.group(1))
            self.assertIsNone(self.process.poll(), self.game.log())
            time.sleep(0.02)
        self.fail("no debugger port in the log:\n" + self.game.log())

    def attach(self):
        client = DapClient(self.port())
        self.addCleanup(client.close)
        return client

    def wait_log(self, text, timeout=20):
        deadline = time.monotonic() + timeout
        while text not in self.game.log():
            self.assertLess(time.monotonic(), deadline, "no '%s' in:\n%s" % (text, self.game.log()))
            time.sleep(0.02)

    def finish(self):
        """The game runs to its last frame and ends well."""
        self.assertEqual(self.process.wait(60), 0, self.game.log())
        self.assertIn("velhost run: stopped after 300 frames", self.game.log())


class Breakpoints(DebugSession):
    def test_a_breakpoint_in_a_module_shows_its_locals_and_upvalues(self):
        # Set before the file has loaded: not verified until it has.
        _, placed = self.client.start({self.util: [{"line": 5}, {"line": 3}, {"line": 16}]})
        self.assertEqual([b["verified"] for b in placed[self.util]], [False] * 3)
        self.assertIn("has not run", placed[self.util][0]["message"])
        ids = [b["id"] for b in placed[self.util]]
        # Once it has: a line with code stays; a blank line moves to the next line with code,
        # and past the file's last line there is none.
        changed = self.client.event("breakpoint", where=lambda b: b["breakpoint"]["id"] == ids[0])
        self.assertEqual((changed["breakpoint"]["verified"], changed["breakpoint"]["line"]),
                         (True, 5))
        changed = self.client.event("breakpoint", where=lambda b: b["breakpoint"]["id"] == ids[1])
        self.assertEqual((changed["breakpoint"]["verified"], changed["breakpoint"]["line"]),
                         (True, 4))
        placed = self.client.request("setBreakpoints", source={"path": self.util},
                                     breakpoints=[{"line": 5}, {"line": 3},
                                                  {"line": 16}])["breakpoints"]
        self.assertEqual([(b["verified"], b["line"]) for b in placed],
                         [(True, 5), (True, 4), (False, 16)])
        self.client.request("setBreakpoints", source={"path": self.util},
                            breakpoints=[{"line": 5}])
        stop = self.client.stopped("breakpoint")
        self.assertEqual(stop["threadId"], 1)
        stack = self.client.top()
        self.assertEqual(stack[0][:3], ("Scaled", self.util, 5))
        self.assertEqual(stack[1][:3], ("TickGame", self.main, 17))
        frame = stack[0][3]
        locals_ = self.client.scope(frame, "Locals")
        self.assertEqual(locals_["n"]["value"], "1")
        self.assertNotIn("doubled", locals_)  # not yet made on this line
        upvalues = self.client.scope(frame, "Upvalues")
        self.assertEqual(upvalues["scale"]["value"], "10")
        caller = self.client.scope(stack[1][3], "Locals")
        self.assertEqual(caller["total"]["value"], "0")
        self.assertEqual(caller["i"]["value"], "1")
        self.client.request("setBreakpoints", source={"path": self.util}, breakpoints=[])
        self.client.request("continue", threadId=1)
        self.client.request("disconnect")
        self.finish()

    def test_a_conditional_breakpoint_stops_on_the_right_iteration(self):
        self.client.start({self.main: [{"line": 17, "condition": "i == 4"},
                                       {"line": 20, "hitCondition": "3"},
                                       {"line": 14, "logMessage": "frame {frames + 1}"}]})
        self.client.stopped("breakpoint")
        stack = self.client.top()
        self.assertEqual(stack[0][1:3], (self.main, 17))
        self.assertEqual(self.client.evaluate("i", stack[0][3]), "4")
        self.assertEqual(self.client.evaluate("total", stack[0][3]), str(2 * 10 + 4 * 10 + 6 * 10))
        self.assertEqual(self.client.evaluate("frames", stack[0][3]), "1")
        # The log point wrote its line and did not stop.
        self.assertIn("frame 1\n", self.client.outputs())
        self.client.request("setBreakpoints", source={"path": self.main},
                            breakpoints=[{"line": 20, "hitCondition": "3"}])
        self.client.request("continue", threadId=1)
        self.client.stopped("breakpoint")
        # Line 20 is reached once a frame: the third time is the third frame.
        self.assertEqual(self.client.evaluate("frames", self.client.top()[0][3]), "3")
        self.client.request("disconnect")
        self.finish()


class Stepping(DebugSession):
    def test_step_over_in_and_out_through_a_function_and_a_callback(self):
        self.client.start({self.main: [{"line": 19}]})
        self.client.stopped("breakpoint")
        # In: into the module's function, then into the callback it calls.
        self.client.request("stepIn", threadId=1)
        self.client.stopped("step")
        self.assertEqual(self.client.top()[0][:3], ("Each", self.util, 10))
        self.client.request("next", threadId=1)
        self.client.stopped("step")
        self.assertEqual(self.client.top()[0][1:3], (self.util, 11))
        self.client.request("stepIn", threadId=1)
        self.client.stopped("step")
        stack = self.client.top()
        self.assertEqual(stack[0][1:3], (self.main, 9))
        self.assertEqual(stack[1][1:3], (self.util, 11))
        self.assertEqual(self.client.scope(stack[0][3], "Locals")["value"]["value"], "10")
        # Over: the next line of the callback; out: back in the function that called it.
        self.client.request("next", threadId=1)
        self.client.stopped("step")
        self.assertEqual(self.client.top()[0][1:3], (self.main, 10))
        self.client.request("stepOut", threadId=1)
        self.client.stopped("step")
        self.assertEqual(self.client.top()[0][1:3], (self.util, 10))
        # Out of the function: back in TickGame, on the line after the call.
        self.client.request("stepOut", threadId=1)
        self.client.stopped("step")
        stack = self.client.top()
        self.assertEqual(stack[0][:3], ("TickGame", self.main, 20))
        self.client.request("next", threadId=1)
        self.client.stopped("step")
        self.assertEqual(self.client.top()[0][1:3], (self.main, 26))
        # Over the end of TickGame: the next script call the host makes.
        self.client.request("setBreakpoints", source={"path": self.main}, breakpoints=[])
        self.client.request("next", threadId=1)
        self.client.stopped("step")
        self.client.request("next", threadId=1)
        self.client.stopped("step")
        self.assertEqual(self.client.top()[0][0], "LateTickGame")
        self.client.request("continue", threadId=1)
        self.client.request("disconnect")
        self.finish()

    def test_evaluate_and_set_variables_in_a_frame(self):
        self.client.start({self.util: [{"line": 6}]})
        self.client.stopped("breakpoint")
        stack = self.client.top()
        top, caller = stack[0][3], stack[1][3]
        self.assertEqual(self.client.evaluate("doubled * scale + n", top), "21")
        self.assertEqual(self.client.evaluate("total", caller), "0")
        self.assertEqual(self.client.evaluate("type(Util.Each)", caller), '"function"')
        failed = self.client.try_request("evaluate", expression="nope.field", frameId=top)
        self.assertFalse(failed["success"])
        self.assertIn("nope", failed["message"])
        # An assignment in the REPL and setVariable both change the frame.
        self.client.evaluate("doubled = 5", top)
        locals_ref = next(s["variablesReference"] for s in
                          self.client.request("scopes", frameId=top)["scopes"]
                          if s["name"] == "Locals")
        self.assertEqual(self.client.request("setVariable", variablesReference=locals_ref,
                                             name="n", value="n + 100")["value"], "101")
        self.assertEqual(self.client.evaluate("doubled .. ' ' .. n", top), '"5 101"')
        # A table and its children, paged.
        result = self.client.request("evaluate", expression="{1, 2, 3, x = 'a', [true] = 4}",
                                     frameId=top, context="watch")
        self.assertEqual(result["indexedVariables"], 3)
        ref = result["variablesReference"]
        page = self.client.request("variables", variablesReference=ref, filter="indexed",
                                   start=1, count=2)["variables"]
        self.assertEqual([(v["name"], v["value"]) for v in page], [("[2]", "2"), ("[3]", "3")])
        named = self.client.request("variables", variablesReference=ref,
                                    filter="named")["variables"]
        self.assertEqual({v["name"]: v["value"] for v in named}, {"x": '"a"', "[true]": "4"})
        # A vector reads as itself; a bound object lists its readable properties.
        vector = self.client.request("evaluate", expression="Vector3.New(1, 2, 3)",
                                     frameId=top, context="watch")
        self.assertEqual(vector["result"], "Vector3(1.0, 2.0, 3.0)")
        fields = self.client.request("variables", variablesReference=vector["variablesReference"])
        self.assertEqual({v["name"]: v["value"] for v in fields["variables"]
                          if v["name"] in "xyz"}, {"x": "1", "y": "2", "z": "3"})
        probe = self.client.request("evaluate", expression='GameObject.New("probe")',
                                    frameId=top, context="watch")
        self.assertEqual(probe["result"], "GameObject: probe")
        properties = {v["name"]: v for v in self.client.request(
            "variables", variablesReference=probe["variablesReference"])["variables"]}
        self.assertEqual(properties["name"]["value"], '"probe"')
        self.assertEqual(properties["activeSelf"]["value"], "true")
        self.assertEqual(properties["isnil"]["value"], "false")
        transform = properties["transform"]
        self.assertTrue(transform["value"].startswith("Transform"), transform)
        self.assertGreater(transform["variablesReference"], 0)
        position = {v["name"]: v for v in self.client.request(
            "variables", variablesReference=transform["variablesReference"])["variables"]}
        self.assertEqual(position["position"]["value"], "Vector3(0.0, 0.0, 0.0)")
        self.client.request("setBreakpoints", source={"path": self.util}, breakpoints=[])
        self.client.request("continue", threadId=1)
        self.client.stopped("exception")  # the timer of frame 3 fails; uncaught errors stop
        self.client.request("continue", threadId=1)
        self.client.request("disconnect")
        self.finish()


class Errors(DebugSession):
    def test_an_error_in_a_timer_callback_stops_where_it_was_raised(self):
        self.client.start()
        stop = self.client.stopped("exception")
        self.assertIn("attempt to index local 'broken'", stop["text"])
        stack = self.client.top()
        self.assertEqual(stack[0][1:3], (self.main, 23))
        self.assertEqual(self.client.scope(stack[0][3], "Locals")["broken"]["value"], "nil")
        info = self.client.request("exceptionInfo", threadId=1)
        self.assertIn("broken", info["description"])
        # The host logs the error only once the client lets the game go on.
        self.assertNotIn("attempt to index local 'broken'", self.game.log())
        self.client.request("continue", threadId=1)
        self.wait_log("attempt to index local 'broken'")
        self.client.request("disconnect")
        self.finish()

    def test_errors_a_pcall_catches_stop_only_when_all_errors_are_asked_for(self):
        self.game.write("Game/Main.lua", MAIN.replace(
            'print("tick "', 'pcall(error, "caught one")\n  print("tick "'))
        self.client.start(exceptions=("all",))
        stop = self.client.stopped("exception")
        self.assertIn("caught one", stop["text"])
        self.client.request("setExceptionBreakpoints", filters=[])
        self.client.request("continue", threadId=1)
        self.client.request("disconnect")
        self.finish()


class RunningGame(DebugSession):
    """Attached to a game already running, which runs until the test ends it."""
    run_args = ()

    def finish(self):
        """The game still goes on by itself, and ends well when asked to."""
        ticks = int(re.findall(r"tick (\d+) ", self.game.log())[-1])
        self.wait_log("tick %d " % (ticks + 10))
        self.process.terminate()
        self.assertEqual(self.process.wait(60), 0, self.game.log())
        self.assertIn("velhost run: stopped after", self.game.log())

    def test_pause_and_continue_a_running_game(self):
        self.client.start(exceptions=())
        self.wait_log("tick 5 ")
        self.client.request("pause", threadId=1)
        self.client.stopped("pause")
        frame = self.client.top()[0][3]
        before = int(self.client.evaluate("frames", frame))
        # Held: no frame goes by.
        time.sleep(0.2)
        self.assertNotIn("tick %d " % (before + 2), self.game.log())
        self.client.request("continue", threadId=1)
        self.wait_log("tick %d " % (before + 3))
        self.client.request("pause", threadId=1)
        self.client.stopped("pause")
        self.assertGreater(int(self.client.evaluate("frames", self.client.top()[0][3])), before)
        self.client.request("continue", threadId=1)
        self.client.request("disconnect")
        self.finish()

    def test_the_game_goes_on_when_the_client_disconnects_or_vanishes(self):
        self.client.start({self.main: [{"line": 14}]}, exceptions=())
        self.client.stopped("breakpoint")
        self.client.request("disconnect")
        self.client.wait_closed()
        self.wait_log("debugger: the client detached; the game goes on")
        self.wait_log("tick 2 ")
        # A client that goes away while the game is held: the game goes on.
        again = self.attach()
        again.start({self.main: [{"line": 14}]}, exceptions=())
        again.stopped("breakpoint")
        again.close()
        self.wait_log("debugger: dropped the client: it went away")
        self.finish()

    def test_garbage_on_the_port_and_a_second_client_leave_the_game_going(self):
        self.client.close()
        # Until the server has seen the client go, a new connection is refused as a second one.
        self.wait_log("debugger: dropped the client: ")
        port = self.port()
        for garbage in (b"hello there\r\n\r\n", b"Content-Length: 5\r\n\r\n[1,2]",
                        b"Content-Length: 3\r\n\r\n{{{", b"x" * 10000):
            with socket.create_connection(("127.0.0.1", port)) as s:
                s.sendall(garbage)
                s.settimeout(20)
                try:
                    while s.recv(65536):  # the log's lines, until the server drops it
                        pass
                except ConnectionResetError:  # dropped with bytes still unread
                    pass
        self.wait_log("it sent a message header without Content-Length")
        self.wait_log("it sent a message that is not a JSON object")
        self.wait_log("no message header in the first 4096 bytes")
        first = self.attach()
        first.start(exceptions=())
        second = DapClient(port)
        self.addCleanup(second.close)
        second.wait_closed()
        self.wait_log("debugger: refused a client from 127.0.0.1:")
        # The first client still works.
        first.request("pause", threadId=1)
        first.stopped("pause")
        first.request("continue", threadId=1)
        first.request("disconnect")
        self.finish()


class InstalledPacks(DebugSession):
    def setUp(self):
        self.game = project.Project(FILES)
        self.addCleanup(self.game.remove)
        self.util = self.game.path("Game/Util.lua")
        content = os.path.join(self.game.root, "content")
        android = os.path.join(content, "version1.0", "0", "Android")
        subprocess.run([project.VELHOST, "pack", "build", self.game.root, android], check=True,
                       capture_output=True)
        with open(os.path.join(android, "update.json"), "w") as f:
            f.write('{"maintenance": {"status": "false"}}')
        subprocess.run([project.VELHOST, "update", self.game.root, "--data-dir",
                        os.path.join(self.game.root, "data"), "--set",
                        "m_baseDownloadResourceURL=file://" + content + "/"], check=True,
                       capture_output=True)
        # Proof that the scripts come from the packs: the folder copy is gone.
        os.rename(self.game.lua, self.game.lua + ".moved")
        self.process = self.start_game("--resources", "internet")
        self.client = self.attach()

    def test_a_breakpoint_in_a_script_from_a_pack_is_reported_with_the_project_path(self):
        _, placed = self.client.start({self.util: [{"line": 5}]})
        self.assertEqual(placed[self.util][0]["source"]["path"], self.util)
        self.client.stopped("breakpoint")
        stack = self.client.top()
        self.assertEqual(stack[0][:3], ("Scaled", self.util, 5))
        self.assertEqual(self.client.scope(stack[0][3], "Upvalues")["scale"]["value"], "10")
        self.client.request("disconnect")
        self.finish()


if __name__ == "__main__":
    project.take_arguments()
    unittest.main()
