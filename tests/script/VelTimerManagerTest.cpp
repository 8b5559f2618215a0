/*
 * Checks the timers that Lua scripts add through GameUtil, which a pass in each frame fires
 * against a clock the tests set with FrameAt. Callbacks append names to a Lua table, which Fired
 * reads and empties between steps. Removing a timer, firing a once-timer and calling Clear only
 * mark the entry; a later pass erases it and lets go of its Lua reference, so tests run another
 * frame before they count entries or look for collected functions. The ReleaseTest cases close or
 * set aside the Lua state itself while it still has timers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TimerFixture.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentSingleton.h"
#include "script/VelTimerManager.h"

namespace {

using script::VelTimerManager;

class TimerTest : public scripttest::TimerFixture {
 protected:
  TimerTest() { Prelude(); }
  // These helpers are globals of the current Lua state, so they have to be defined again after
  // each Restart or newly opened state. The function mark returns a closure that records its name,
  // and log joins the names with spaces, as in "a b".
  void Prelude() {
    Run("fired = {} "
        "function mark(name) return function() fired[#fired + 1] = name end end "
        "function log() return table.concat(fired, ' ') end");
  }

  // Names fired since the last call.
  std::string Fired() {
    const std::string names = Eval("log()");
    Run("fired = {}");
    return names;
  }

  // Counts marked entries too, until a pass erases them. Asking Exists first lets a test count
  // zero without going through Instance when there is no manager.
  std::size_t Live() {
    return engine::ComponentSingleton<VelTimerManager>::Exists()
               ? VelTimerManager::Instance(engine()).timers().size()
               : 0;
  }
};

TEST_F(TimerTest, IdsCountFrom100AndAreNeverReused) {
  EXPECT_EQ(Eval("GameUtil.AddGlobalTimer(1, true, mark('a'))"), "100");
  EXPECT_EQ(Eval("GameUtil.AddGlobalLateTimer(1, true, mark('b'))"), "101");
  Run("GameUtil.RemoveGlobalTimer(100) GameUtil.RemoveGlobalTimer(4242)");
  EXPECT_EQ(Eval("GameUtil.AddGlobalTimer(1, true, mark('c'))"), "102");
  FrameAt(0.5);
  ASSERT_EQ(Live(), 2u) << "100 is taken out by the check; an unknown id changes nothing";
  // The front entry is now 101, so erasing 100 kept the others in order.
  EXPECT_EQ(VelTimerManager::Instance(engine()).timers()[0].id, 101);
}

// The pass also reaches entries appended while it runs: at 2.0 the callback "p" adds a timer with
// interval 0, which fires in the same pass, and one with 0.1, which waits for 2.1. A removal made
// during the pass only marks, so "v" still fires at 2.0 and is gone by 3.0.
TEST_F(TimerTest, FiringFollowsRealTimeFrameByFrame) {
  struct Step {
    double time;
    std::string fired;
  };
  struct Case {
    const char* name;
    double addedAt;
    const char* add;
    std::vector<Step> steps;
  };
  // A timer fires once the clock reaches its due time, and a repeating one is re-armed from the
  // frame that fired it. Added at 10.0 with interval 1, it is due at 11.0, fires at 11.2 and is
  // next due at 12.2, so 12.1 is silent. After the jump to 15.0 it fires once, with no catching
  // up, and is due again at 16.0.
  const std::vector<Case> cases = {
      {"once at 10.5",
       10.0,
       "GameUtil.AddGlobalTimer(0.5, true, mark('x'))",
       {{10.2, ""}, {10.49, ""}, {10.5, "x"}, {10.6, ""}, {20.0, ""}}},
      {"repeating re-armed from the frame it fired",
       10.0,
       "GameUtil.AddGlobalTimer(1, false, mark('r'))",
       {{10.5, ""}, {11.2, "r"}, {12.1, ""}, {12.2, "r"}, {15.0, "r"}, {15.9, ""}, {16.0, "r"}}},
      {"same frame in order of addition, late timers in the same pass",
       1.0,
       "GameUtil.AddGlobalTimer(0.5, true, mark('a')) "
       "GameUtil.AddGlobalLateTimer(0.5, true, mark('b')) "
       "GameUtil.AddGlobalTimer(0.25, true, mark('c'))",
       {{1.3, "c"}, {2.0, "a b"}}},
      {"a zero or negative interval fires every frame",
       1.0,
       "GameUtil.AddGlobalTimer(0, false, mark('z')) GameUtil.AddGlobalTimer(-3, false, mark('n'))",
       {{1.0, "z n"}, {1.01, "z n"}, {1.02, "z n"}}},
      {"removed by an earlier callback, a due timer still fires in that pass",
       1.0,
       "GameUtil.AddGlobalTimer(1, false, function() mark('k')() GameUtil.RemoveGlobalTimer(k2) "
       "end) "
       "k2 = GameUtil.AddGlobalTimer(1, false, mark('v'))",
       {{2.0, "k v"}, {3.0, "k"}}},
      {"added from inside a coroutine",
       1.0,
       "coroutine.wrap(function() GameUtil.AddGlobalTimer(0.5, true, mark('co')) end)()",
       {{1.4, ""}, {1.5, "co"}}},
      {"a timer added during the pass is visited in it",
       1.0,
       "GameUtil.AddGlobalTimer(1, true, function() mark('p')() "
       "  GameUtil.AddGlobalTimer(0, true, mark('now')) "
       "  GameUtil.AddGlobalTimer(0.1, true, mark('later')) end)",
       {{2.0, "p now"}, {2.05, ""}, {2.1, "later"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Prelude();
    // The clock is set before the script runs because due times count from the moment of adding:
    // 10.0 plus 0.5 is due at 10.5.
    FrameAt(c.addedAt);
    ASSERT_TRUE(Run(c.add));
    for (const Step& step : c.steps) {
      FrameAt(step.time);
      EXPECT_EQ(Fired(), step.fired) << "at " << step.time;
    }
  }
}

TEST_F(TimerTest, AFailingCallbackIsLoggedTwiceAndThePassGoesOn) {
  struct Case {
    const char* name;
    const char* formatter;  // defines FormatFunctionInfo, or not
    const char* callback;
    const char* error;                     // begins the protected call's line
    const char* description;               // what follows "callback: " on the second line
    const char* formatterError = nullptr;  // logged between the two lines
  };
  // Each failure logs two errors: the protected call's message with its traceback, then the same
  // text again with "callback: " and whatever FormatFunctionInfo returned. The description is
  // empty if that global is absent, not callable or fails; in the last case its own error comes in
  // between, making three. A value that is not a function is accepted when added and fails only
  // when it is due.
  const std::vector<Case> cases = {
      {"an error, described by FormatFunctionInfo",
       "function FormatFunctionInfo(f) return 'fn:' .. type(f) end", "function() error('boom') end",
       "test:1: boom", "fn:function"},
      {"no FormatFunctionInfo", "", "function() error('boom') end", "test:1: boom", ""},
      {"FormatFunctionInfo that is not a function", "FormatFunctionInfo = 7",
       "function() error('boom') end", "test:1: boom", ""},
      {"a value that is not a function", "function FormatFunctionInfo(f) return tostring(f) end",
       "42", "attempt to call a number value", "42"},
      {"a failing FormatFunctionInfo", "function FormatFunctionInfo(f) error('no info') end",
       "function() error('boom') end", "test:1: boom", "", "no info"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Prelude();
    ASSERT_TRUE(Run(c.formatter));
    FrameAt(1.0);
    // The "after" timer is added second, so it fires only if the pass survives the failure before
    // it.
    ASSERT_TRUE(Run(std::string("GameUtil.AddGlobalTimer(1, false, ") + c.callback + ") " +
                    "GameUtil.AddGlobalTimer(1, false, mark('after'))"));
    capture.Clear();
    FrameAt(2.0);
    EXPECT_EQ(Fired(), "after") << "the pass goes on";
    std::vector<std::string> errors = capture.Errors();
    if (c.formatterError != nullptr) {
      ASSERT_EQ(errors.size(), 3u);
      EXPECT_NE(errors[1].find(c.formatterError), std::string::npos) << errors[1];
      // Taking out the formatter's error lets the checks below treat every case as two lines.
      errors.erase(errors.begin() + 1);
    }
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("stack traceback"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1], errors[0] + "\ncallback: " + c.description);

    capture.Clear();
    FrameAt(3.0);
    EXPECT_EQ(capture.Errors().size(), c.formatterError ? 3u : 2u)
        << "a repeating timer keeps failing every interval";
  }
}

TEST_F(TimerTest, ReferencesAreReleasedByTheCheckAfterRemoval) {
  struct Case {
    const char* name;
    const char* add;
    const char* remove;  // run after the frame at 2.0
  };
  const std::vector<Case> cases = {
      {"a once-timer that fired", "GameUtil.AddGlobalTimer(1, true, f)", ""},
      {"RemoveGlobalTimer", "id = GameUtil.AddGlobalTimer(1, false, f)",
       "GameUtil.RemoveGlobalTimer(id)"},
  };
  // Runs a full collection and then looks in the weak table. It is wrapped in a called function
  // because Eval needs a single expression.
  const char* alive = "(function() collectgarbage() return weak[1] ~= nil end)()";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Prelude();
    FrameAt(1.0);
    // The function is local to this chunk and held weakly in the table, so once the chunk ends the
    // timer's reference is what keeps it alive.
    ASSERT_TRUE(Run(std::string("weak = setmetatable({}, {__mode = 'v'}) "
                                "local f = function() end weak[1] = f ") +
                    c.add));
    FrameAt(2.0);
    ASSERT_TRUE(Run(c.remove));
    EXPECT_EQ(Eval(alive), "true") << "kept until the next check";
    // Half a second after the frame at 2.0 nothing is due, so this pass only erases the marked
    // entry and releases its reference.
    FrameAt(2.5);
    EXPECT_EQ(Eval(alive), "false");
    EXPECT_EQ(Live(), 0u);
  }
}

TEST_F(TimerTest, QuitReleasesEveryReference) {
  FrameAt(1.0);
  ASSERT_TRUE(
      Run("weak = setmetatable({}, {__mode = 'v'}) "
          "for i = 1, 3 do local f = function() end weak[i] = f "
          "GameUtil.AddGlobalTimer(i, i % 2 == 0, f) end"));
  // The references must go during Shutdown itself, with no further frame. The Lua state is still
  // open afterwards, which is what lets the next line look at the weak table.
  engine().Shutdown();
  EXPECT_EQ(Eval("(function() collectgarbage() return next(weak) == nil end)()"), "true");
  EXPECT_TRUE(capture.Errors().empty());
}

// A released state is set aside while its call still runs, as the script host does.
std::unique_ptr<luabind::LuaState> orphan;

// Moving the pointer leaves the host without a current state but keeps this one open. Resetting it
// here would close the state underneath the very call that is running on it.
int ReleaseState(lua_State*) {
  orphan = std::move(luabind::wLua::L);
  return 0;
}

class ReleaseTest : public TimerTest {
 protected:
  ReleaseTest() { OpenState(); }
  // The set-aside state is a global and would outlive the test. This body runs before the base
  // fixture is torn down, so the state closes while the engine still exists.
  ~ReleaseTest() override { orphan.reset(); }
  void OpenState() {
    TimerFixture::OpenState();
    // GameUtil belongs to one state, so Release is added to each state opened here. Setting the
    // field pops the function and the final pop removes the table, leaving the stack as it was.
    lua_getglobal(L(), "GameUtil");
    lua_pushcfunction(L(), &ReleaseState);
    lua_setfield(L(), -2, "Release");
    lua_pop(L(), 1);
    Prelude();
  }
  // Eval works on the current state, so one that was set aside is read through its own stack. The
  // text is copied before the pop, after which Lua may free it.
  static std::string FiredIn(luabind::LuaState& state) {
    if (luaL_dostring(state.Raw(), "return log()") != 0) return "<error>";
    const std::string names = lua_tostring(state.Raw(), -1);
    lua_pop(state.Raw(), 1);
    return names;
  }
};

TEST_F(ReleaseTest, ClosingTheStateDropsItsTimers) {
  FrameAt(1.0);
  ASSERT_TRUE(
      Run("GameUtil.AddGlobalTimer(1, false, mark('old')) "
          "GameUtil.AddGlobalTimer(0, false, mark('old'))"));
  ASSERT_EQ(Live(), 2u);
  luabind::wLua::L.reset();
  EXPECT_EQ(Live(), 0u) << "dropped as the state closed";
  FrameAt(2.0);  // no state: nothing to check

  // The next state may sit at the same addresses; the old timers must not reach it.
  OpenState();
  // The old state's timers took 100 and 101; the count belongs to the manager and goes on across
  // states.
  EXPECT_EQ(Eval("GameUtil.AddGlobalTimer(0.5, true, mark('new'))"), "102");
  FrameAt(3.0);
  EXPECT_EQ(Fired(), "new");
  EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(ReleaseTest, AReleaseInsideACallbackEndsThePassAndTouchesNoOtherState) {
  FrameAt(1.0);
  // Registry references of this state: 1 is the traceback handler, then x (2) and y (3).
  ASSERT_TRUE(
      Run("x = GameUtil.AddGlobalTimer(1, false, mark('x')) "
          "GameUtil.AddGlobalTimer(0.5, true, function() "
          "  GameUtil.RemoveGlobalTimer(x) GameUtil.Release() end) "
          "GameUtil.AddGlobalTimer(0.5, false, mark('after'))"));
  // At 1.5 the second timer marks x as removed and gives up the state. The third is due at the
  // same time, yet must not fire, because the pass ends with the release.
  FrameAt(1.5);
  ASSERT_TRUE(orphan);
  EXPECT_EQ(FiredIn(*orphan), "") << "later timers of the released state do not fire";

  // A new state while the old one is still open: its first reference is 2 again.
  OpenState();
  ASSERT_TRUE(Run("GameUtil.AddGlobalTimer(0.25, false, mark('z'))"));
  // Both x in the old state and z in the new one hold reference 2. Releasing x's number in the
  // current state would free z's callback, and z could not fire properly at 2.0.
  FrameAt(1.6);  // removes x and the fired once-timer without releasing them in this state
  FrameAt(2.0);
  EXPECT_EQ(Fired(), "z");
  EXPECT_TRUE(capture.Errors().empty());

  orphan.reset();
  ASSERT_EQ(Live(), 1u) << "only the new state's timer is left";
  FrameAt(2.25);
  EXPECT_EQ(Fired(), "z");
  EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(TimerTest, ClearMarksWithAStateAndEmptiesWithout) {
  FrameAt(1.0);
  ASSERT_TRUE(
      Run("GameUtil.AddGlobalTimer(0.5, false, mark('a')) "
          "GameUtil.AddGlobalTimer(0.5, false, mark('b'))"));
  VelTimerManager& timers = VelTimerManager::Instance(engine());
  timers.Clear();
  EXPECT_EQ(Live(), 2u) << "marked; the references go with the next check";
  // Both timers were due at 1.5, so the silence shows that entries marked before a pass are erased
  // without firing.
  FrameAt(2.0);
  EXPECT_EQ(Fired(), "");
  EXPECT_EQ(Live(), 0u);
}

}  // namespace
