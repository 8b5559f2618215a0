/*
 * Checks that a tool hooked into the script state sees executed lines and raised errors, and that
 * scripts can still be stopped meanwhile. The fixture owns the recording hook, and the tests
 * register it by address, run chunks and compare the records. Tear-down removes it, so no
 * registration outlives the object.
 */
#include <string>
#include <vector>

#include "LuaFixture.h"
#include "engine/app/StopRequest.h"
#include "luabind/LuaState.h"

namespace {

// A tool recording the lines it sees (as "source:line") and the errors it hears of.
class RecordingHook : public luabind::ScriptHook {
 public:
  int Mask() const override { return LUA_MASKLINE; }
  void OnHook(lua_State* L, lua_Debug* ar) override {
    if (ar->event != LUA_HOOKLINE) return;
    // A line event comes with currentline filled in; the source fields have to be asked for.
    lua_getinfo(L, "S", ar);
    lines.push_back(std::string(ar->short_src) + ":" + std::to_string(ar->currentline));
  }
  void OnError(lua_State* L, bool caught) override {
    errors.push_back(std::string(caught ? "caught " : "uncaught ") + lua_tostring(L, -1));
  }
  std::vector<std::string> lines;
  std::vector<std::string> errors;
};

class ScriptHooks : public luabindtest::LuaFixture {
 protected:
  void TearDown() override { luabind::LuaState::RemoveHook(&hook); }
  RecordingHook hook;
};

TEST_F(ScriptHooks, AToolSeesTheLinesOfEveryThreadAndTheStopHookStillWorks) {
  ASSERT_TRUE(Run("co = coroutine.create(function()\n coroutine.yield()\n x = 1\nend)\n"
                  "coroutine.resume(co)"));
  luabind::LuaState::AddHook(&hook);
  // The coroutine was made before the tool came: resuming it gives it the tool's mask.
  ASSERT_TRUE(Run("coroutine.resume(co)\nlocal y = 2"));
  EXPECT_EQ(hook.lines, (std::vector<std::string>{"test:1", "test:3", "test:4", "test:2"}));
  luabind::LuaState::RemoveHook(&hook);
  hook.lines.clear();
  ASSERT_TRUE(Run("local z = 3"));
  EXPECT_TRUE(hook.lines.empty());

  lua_register(L(), "RequestStop", [](lua_State*) {
    engine::StopRequest::Request(engine::StopRequest::Reason::Signal);
    return 0;
  });
  luabind::LuaState::AddHook(&hook);
  EXPECT_FALSE(Run("RequestStop()\nwhile true do end"));
  engine::StopRequest::Reset();
}

TEST_F(ScriptHooks, ErrorsReachTheToolBeforeTheyAreHandledTellingWhetherAScriptCatchesThem) {
  luabind::LuaState::AddHook(&hook);
  // Level 0 adds no position, so the hook should see the bare message, with no traceback yet.
  ASSERT_TRUE(Run("pcall(error, 'inner', 0)"));
  EXPECT_FALSE(Run("error('outer', 0)"));
  EXPECT_EQ(hook.errors, (std::vector<std::string>{"caught inner", "uncaught outer"}));
}

}  // namespace
