#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "AddressSpaceCap.h"
#include "LuaFixture.h"
#include "engine/app/StopRequest.h"
#include "luabind/LuaState.h"

namespace {

using engine::StopRequest;
using namespace std::chrono_literals;

// Scripts may neither start programs nor load native code; the rest of the libraries stay.
class ScriptLimits : public luabindtest::LuaFixture {
 protected:
  void SetUp() override {
    StopRequest::Reset();
    LuaFixture::SetUp();
    lua_register(L(), "RequestStop", [](lua_State*) {
      StopRequest::Request(StopRequest::Reason::Signal);
      return 0;
    });
  }
  void TearDown() override { StopRequest::Reset(); }

  bool ErrorLogged(const std::string& text) {
    for (const std::string& e : capture.Errors()) {
      if (e.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(ScriptLimits, UnsafeFunctionsAreGoneAndTheRestStays) {
  const struct {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"type(os.execute), type(io.popen), type(package.loadlib)", "nil nil nil"},
      // The host's loader, then the preload and Lua-file searchers; no C-library ones.
      {"#package.loaders", "3"},
      {"type(os.time), type(os.getenv), type(io.open), type(io.write), type(require)",
       "function function function function function"},
      {"type(string.rep), type(table.concat), type(debug.traceback), type(coroutine.wrap)",
       "function function function function"},
      {"select(2, pcall(require, 'no_such_native_module')):find('%.so') == nil", "true"},
#ifdef LUAJIT_VERSION
      // No native calls, and nothing of the compiler that runs scripts where no hook reaches.
      {"pcall(require, 'ffi'), package.preload.ffi, package.loaded.ffi", "false nil nil"},
      {"pcall(require, 'jit.profile'), pcall(require, 'jit.util'), jit.util, jit.attach",
       "false false nil nil"},
      {"type(jit.on), type(jit.off), type(jit.flush), type(jit.status), type(bit.band)",
       "function function function function function"},
#endif
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Run(std::string("local t = {") + c.expression + "} for i = 1, select('#', " +
                    c.expression + ") do t[i] = tostring(t[i]) end Result = table.concat(t, ' ')"))
        << c.expression;
    EXPECT_EQ(Global("Result"), c.expected) << c.expression;
  }
}

TEST_F(ScriptLimits, StopRequestEndsAnEndlessCallAndTheStateGoesOn) {
  ASSERT_TRUE(
      Run("function Endless() RequestStop() while true do end end\n"
          // Swallowing the error in a loop or a coroutine does not keep the call alive.
          "function Stubborn() RequestStop() while true do pcall(function() while true do end end) "
          "end end\n"
          "function InCoroutines() RequestStop() while true do "
          "coroutine.resume(coroutine.create(function() while true do end end)) end end\n"
          "function Short() local n = 0 for i = 1, 1000000 do n = n + i end Done = n end"));
  for (const char* name : {"Endless", "Stubborn", "InCoroutines"}) {
    SCOPED_TRACE(name);
    StopRequest::Reset();
    capture.Clear();
    lua_getglobal(L(), name);
    state->Call(0);
    EXPECT_TRUE(ErrorLogged("script stopped: a stop signal")) << name;
    EXPECT_EQ(lua_gettop(L()), 0);
  }
  // A call that starts once the stop is asked for (a release entry) may still finish.
  state->CallGlobal("Short");
  EXPECT_EQ(Global("Done"), "500000500000");
}

// Asked for from another thread, as a signal handler or the wall-clock limit asks, while the loop
// runs; under LuaJIT by then as compiled code, which runs no hooks of its own.
TEST_F(ScriptLimits, StopRequestFromAnotherThreadEndsACompiledEndlessLoop) {
  ASSERT_TRUE(Run("x = 0 function Endless() while true do x = x + 1 end end"));
  std::thread asker([] {
    std::this_thread::sleep_for(200ms);
    StopRequest::Request(StopRequest::Reason::Signal);
  });
  state->CallGlobal("Endless");
  asker.join();
  EXPECT_TRUE(ErrorLogged("script stopped: a stop signal"));
  EXPECT_GT(std::stod(Global("x")), 1e6);
#ifdef LUAJIT_VERSION
  // The loop was a trace of the compiler.
  lua_pushcfunction(L(), &luaopen_jit);
  lua_call(L(), 0, 0);
  ASSERT_TRUE(Run("R = tostring(require('jit.util').traceinfo(1) ~= nil)"));
  EXPECT_EQ(Global("R"), "true");
#endif
}

TEST_F(ScriptLimits, WallClockDeadlineEndsTheCallThatIsRunning) {
  ASSERT_TRUE(Run("function Endless() while true do end end"));
  const auto start = std::chrono::steady_clock::now();
  StopRequest::SetDeadline(start + 200ms);
  state->CallGlobal("Endless");
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
  EXPECT_TRUE(ErrorLogged("script stopped: the wall-clock limit"));
  EXPECT_EQ(StopRequest::Pending(), StopRequest::Reason::TimeLimit);
  // A later endless call gets its grace period, then it is ended too: nothing hangs the release.
  capture.Clear();
  state->CallGlobal("Endless");
  EXPECT_TRUE(ErrorLogged("script stopped: the wall-clock limit"));
}

// Under an address-space cap of a little more than the limit: a limit no longer enforced fails
// at the cap, with the system's refusal in the log, instead of taking the machine's memory.
TEST_F(ScriptLimits, MemoryLimitRaisesTheMemoryErrorAndTheStateGoesOn) {
  const testsupport::AddressSpaceCap cap(std::size_t(512) << 20);
  state->SetMemoryLimit(std::size_t(64) << 20);
  ASSERT_TRUE(
      Run("function Doubling() local s = 'x' for i = 1, 40 do s = s .. s end end\n"
          "function ManySmall() local t = {} for i = 1, 1e9 do t[i] = {} end end\n"
          // With the collector stopped the limit holds all the same.
          "function Uncollected() collectgarbage('stop') local t = {} for i = 1, 1e9 do "
          "t[i] = {} end end\n"
          "function Fine() Fine_ = string.rep('y', 1000) end"));
  for (const char* name : {"Doubling", "ManySmall", "Uncollected"}) {
    SCOPED_TRACE(name);
    capture.Clear();
    lua_getglobal(L(), name);
    state->Call(0);
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"script ran out of memory: its limit is 64 MiB"});
    // What the failed call held is reclaimed at once.
    EXPECT_LT(state->MemoryUsed(), std::size_t(24) << 20);
    state->CallGlobal("Fine");
    EXPECT_EQ(Global("Fine_").size(), 1000u);
  }
  // A script that catches the error goes on with its own work.
  ASSERT_TRUE(Run("Caught = tostring(pcall(Doubling))"));
  EXPECT_EQ(Global("Caught"), "false");
}

// Memory the system refuses below the scripts' limit is told apart from the limit.
TEST_F(ScriptLimits, TheSystemsRefusalIsNotTakenForTheLimit) {
  const testsupport::AddressSpaceCap cap(std::size_t(256) << 20);
  if (!cap.active()) GTEST_SKIP() << "no address-space cap here";
  ASSERT_EQ(state->MemoryLimit(), std::size_t(1) << 30);
  ASSERT_TRUE(Run("function Doubling() local s = 'x' for i = 1, 40 do s = s .. s end end"));
  state->CallGlobal("Doubling");
  ASSERT_EQ(capture.Errors().size(), 1u);
  const std::string error = capture.Errors()[0];
  EXPECT_EQ(error.rfind("script ran out of memory: the system refused an allocation (", 0), 0u)
      << error;
  EXPECT_TRUE(error.ends_with(" MiB in use, below the limit of 1024 MiB")) << error;
  EXPECT_EQ(Run("Fine = string.rep('y', 1000)"), true);
}


// Lua 5.1's matcher recurses once per capture bracket and quantified item, with no limit of its
// own: a pattern that would recurse more than 200 levels is refused, as later versions do,
// instead of overflowing the stack. Plain finds and long patterns of other items still work.
// LuaJIT's matcher counts its depth as it recurses, its first level too, and refuses the same way:
// where the two differ, `luajit` holds LuaJIT's chunk and result.
TEST_F(ScriptLimits, PatternsThatRecurseTooDeeplyAreRefused) {
  struct Case {
    const char* chunk;
    const char* expected;
  };
  const struct {
    Case lua51;
    Case luajit;
  } cases[] = {
      {{"R = tostring(pcall(string.find, ('a'):rep(200000), ('a?'):rep(200000)))", "false"}},
      // LuaJIT gives up as soon as the subject ends, before it recurses.
      {{"R = select(2, pcall(string.match, 'a', ('(a)'):rep(101))):match('pattern too complex')",
        "pattern too complex"},
       {"R = select(2, pcall(string.match, 'a', ('(a)'):rep(101)))", "<none>"}},
      {{"R = tostring(pcall(function() return ('x'):gsub(('x*'):rep(201), '') end))", "false"}},
      {{"R = tostring(pcall(function() for w in ('x'):gmatch(('[%a]-'):rep(201)) do end end))",
        "false"}},
      {{"R = tostring(('a'):rep(200):find(('a?'):rep(200)))", "1"},
       {"R = tostring(('a'):rep(200):find(('a?'):rep(199)))", "1"}},
      {{"R = tostring(('a'):rep(300):find(('a'):rep(300) .. '$'))", "1"}},
      {{"R = tostring(string.find(('a?'):rep(500), ('a?'):rep(500), 1, true))", "1"}},
      {{"R = select(2, ('a-b'):rep(500):gsub(('a%-b'):rep(500), 'x'))", "1"}},
      {{"R = (']x'):rep(300):match(('[]]x'):rep(300)) and 'ok'", "ok"}},
      {{"R = ('(a)'):rep(300):match(('%(%a%)'):rep(300)) and 'ok'", "ok"}},
  };
  for (const auto& vmCases : cases) {
#ifdef LUAJIT_VERSION
    const Case& c = vmCases.luajit.chunk != nullptr ? vmCases.luajit : vmCases.lua51;
#else
    const Case& c = vmCases.lua51;
#endif
    capture.Clear();
    ASSERT_TRUE(Run(c.chunk)) << c.chunk;
    EXPECT_EQ(Global("R"), c.expected) << c.chunk;
  }
#ifdef LUAJIT_VERSION
  ASSERT_TRUE(
      Run("R = select(2, pcall(string.find, ('a'):rep(200), ('a?'):rep(200))):match('^[^\\n]*')"));
  EXPECT_EQ(Global("R"), "pattern too complex");
#endif
}

}  // namespace
