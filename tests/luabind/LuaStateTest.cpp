/*
 * Checks the state wrapper from the host's side: calling globals by name, protected calls, the
 * stack they leave behind, what gets logged, and the preload chunk. Most tests define script
 * functions with Run, call them through the state, then read back globals and the captured log.
 * Each starts on a state of its own, and those that need modules call Open again with in-memory
 * scripts. The last test covers the process-wide state holder without the fixture.
 */
#include "LuaFixture.h"
#include "luabind/LuaState.h"
#include "luabind/wLua.h"

namespace {

using engine::LogType;

// Hides luabind::LuaState inside this namespace, so the real class has to be written with its
// qualifier below.
class LuaState : public luabindtest::LuaFixture {};

TEST_F(LuaState, FreshStateHasTheStandardLibrariesAndAnEmptyStack) {
  EXPECT_EQ(lua_gettop(L()), 0);
  ASSERT_TRUE(
      Run("Libs = type(string) .. type(table) .. type(math) .. type(io) .. type(os) .."
          " type(debug) .. type(coroutine) .. type(package)"));
  EXPECT_EQ(Global("Libs"), "tabletabletabletabletabletabletabletable");
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaState, CallLogsAFailureAndLeavesTheStackAsItWas) {
  ASSERT_TRUE(Run("function Good(a) Seen = a end function Bad() error('bad', 0) end"));
  lua_pushinteger(L(), 99);  // something of the caller's below the call
  state->CallGlobal("Good", 5);
  EXPECT_EQ(Global("Seen"), "5");
  // Bad raises at level 0, which adds no position, so the logged text starts with the bare
  // message.
  state->CallGlobal("Bad");
  state->CallGlobal("Missing", 1, 2);
  // Just the caller's 99 remains: the two arguments meant for Missing must not stay behind when
  // there is nothing to call.
  EXPECT_EQ(lua_gettop(L()), 1);
  EXPECT_EQ(lua_tointeger(L(), 1), 99);
  const auto errors = capture.Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].rfind("bad\nstack traceback:\n", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1], "attempt to call a nil value (global 'Missing'); further calls of "
                       "it are skipped");
}

TEST_F(LuaState, AGlobalThatCannotBeCalledIsNamedOncePerState) {
  // Callable is a table with a __call metamethod. It must count as callable, so N reaches 5.
  ASSERT_TRUE(Run("NotAFunction = 3 Callable = setmetatable({}, {__call = function() N = (N or 0) + 1 end})"));
  for (int i = 0; i < 5; ++i) {
    state->CallGlobal("Missing", i);
    state->CallGlobal("NotAFunction");
    state->CallGlobal("Callable");
  }
  EXPECT_EQ(Global("N"), "5");
  EXPECT_EQ(lua_gettop(L()), 0);
  // Ten failed calls give two entries, one for each name, in the order of their first failure.
  EXPECT_EQ(capture.Errors(),
            (std::vector<std::string>{
                "attempt to call a nil value (global 'Missing'); further calls of it are "
                "skipped",
                "attempt to call a number value (global 'NotAFunction'); further calls of "
                "it are skipped"}));
  // Defined later, it is called from then on.
  ASSERT_TRUE(Run("function Missing(n) Got = n end"));
  // The global is looked up again on each call, so the earlier failure mutes the log but does not
  // bar the name.
  state->CallGlobal("Missing", 7);
  EXPECT_EQ(Global("Got"), "7");
}

TEST_F(LuaState, PCallLeavesResultsOrTheLoggedErrorText) {
  ASSERT_TRUE(Run("function Two() return 1, 'b' end function Bad() error('nope') end"));
  lua_getglobal(L(), "Two");
  ASSERT_TRUE(state->PCall(0, 2));
  ASSERT_EQ(lua_gettop(L()), 2);
  EXPECT_EQ(lua_tointeger(L(), 1), 1);
  EXPECT_STREQ(lua_tostring(L(), 2), "b");
  lua_settop(L(), 0);

  lua_getglobal(L(), "Bad");
  // Three results are requested, but a failure leaves exactly one value, the error text, which the
  // caller has to pop.
  ASSERT_FALSE(state->PCall(0, 3));
  ASSERT_EQ(lua_gettop(L()), 1);
  const std::string text = lua_tostring(L(), 1);
  EXPECT_EQ(text.rfind("test:1: nope\nstack traceback:", 0), 0u) << text;
  // The logged text and the one left on the stack are the same, traceback included.
  EXPECT_EQ(capture.Errors(), std::vector<std::string>{text});
  lua_settop(L(), 0);
}

TEST_F(LuaState, CallGlobalPassesEveryKindOfArgument) {
  ASSERT_TRUE(Run("function Take(...) Args = {...} Count = select('#', ...) end"));
  // A callable argument pushes its own value and must leave exactly one on the stack. Here
  // setfield pops the 3 again, so the table remains as the seventh argument.
  state->CallGlobal("Take", 1.5, 7, true, "text", std::string_view("view"), 0.25f,
                    [](lua_State* L) {
                      lua_newtable(L);
                      lua_pushnumber(L, 3);
                      lua_setfield(L, -2, "x");
                    });
  EXPECT_EQ(Global("Count"), "7");
  ASSERT_TRUE(
      Run("Joined = table.concat({tostring(Args[1]), tostring(Args[2]), tostring(Args[3]), Args[4],"
          " Args[5], tostring(Args[6]), tostring(Args[7].x)}, ',')"));
  EXPECT_EQ(Global("Joined"), "1.5,7,true,text,view,0.25,3");
  EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(LuaState, GlobalsAreLookedUpWithoutMetamethods) {
  // A strict-globals metatable would raise outside any protected call; the lookup must not.
  ASSERT_TRUE(Run("setmetatable(_G, {__index = function(_, k) error('undeclared ' .. k) end})"));
  state->CallGlobal("Undeclared");
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_EQ(capture.Errors()[0].rfind("attempt to call a nil value", 0), 0u);
}

int RecordInCall(lua_State* L) {
  // The wrapper's address travels as a light userdata upvalue, which owns nothing, so the state
  // must outlive the closure.
  auto* self = static_cast<luabind::LuaState*>(lua_touserdata(L, lua_upvalueindex(1)));
  lua_pushboolean(L, self->InScriptCall());
  return 1;
}

TEST_F(LuaState, KnowsWhetherAScriptCallIsRunning) {
  lua_pushlightuserdata(L(), state.get());
  lua_pushcclosure(L(), &RecordInCall, 1);
  lua_setglobal(L(), "InCall");
  EXPECT_FALSE(state->InScriptCall());
  ASSERT_TRUE(Run("Inside = tostring(InCall())"));
  EXPECT_EQ(Global("Inside"), "true");
  EXPECT_FALSE(state->InScriptCall());
  ASSERT_FALSE(Run("error('x')"));
  // The flag has to be cleared on the error path as well as after a normal return.
  EXPECT_FALSE(state->InScriptCall());
}

TEST_F(LuaState, ClosingRunsFinalizersThatPrint) {
  // The state asks for this flag through a callback, so the change reaches the state that is
  // already open.
  debug = true;
  ASSERT_TRUE(Run("local p = newproxy(true) getmetatable(p).__gc = function() print('gc') end"));
  // The proxy is garbage but may not have been collected yet. Closing runs its finalizer, and
  // print must still reach the log by then.
  state.reset();
  EXPECT_EQ(capture.Messages(LogType::Info), std::vector<std::string>{"LUA: gc"});
}

TEST_F(LuaState, PreloadChunkRequiresVectorThenRect) {
  // Each script appends its letter to Order, so "VR" proves the sequence. The source is asked for
  // names with slashes, while error texts use the dotted form.
  Open({{"Types/Vector", "Order = (Order or '') .. 'V' function _Vector2Ctor_() end"},
        {"Types/Rect", "Order = (Order or '') .. 'R' function _RectCtor_() end"}});
  EXPECT_TRUE(state->RunPreloadChunk());
  EXPECT_EQ(Global("Order"), "VR");
  EXPECT_EQ(source->asked, (std::vector<std::string>{"Types/Vector", "Types/Rect"}));
  EXPECT_EQ(lua_gettop(L()), 0);
  EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(LuaState, PreloadChunkFailureIsLoggedAndReported) {
  // The cases are a syntax error, a runtime error, and an empty first module that loads and so
  // lets the second be found missing.
  const std::vector<std::pair<std::map<std::string, std::string>, std::string>> cases = {
      {{{"Types/Vector", "x = "}}, "Types/Vector.lua:1: unexpected symbol near '<eof>'"},
      {{{"Types/Vector", "error('vector broke', 0)"}}, "vector broke\nstack traceback:"},
      {{{"Types/Vector", ""}}, "module 'Types.Rect' not found:"},
  };
  for (const auto& [scripts, expected] : cases) {
    Open(scripts);
    capture.Clear();
    EXPECT_FALSE(state->RunPreloadChunk());
    EXPECT_EQ(lua_gettop(L()), 0);
    const auto errors = capture.Errors();
    // Stops before back() is called on an empty vector. The last entry alone is searched, so
    // earlier ones do not matter.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find(expected), std::string::npos) << errors.back();
  }
}

// Uses no fixture, since the holder is static and shared by the whole process. It has to be empty
// on entry and is emptied again at the end.
TEST(wLua, HoldsNoStateUntilOneIsOpened) {
  EXPECT_EQ(luabind::wLua::L, nullptr);
  // The debug callback is an empty std::function, which the constructor has to accept.
  luabind::wLua::L = std::make_unique<luabind::LuaState>(
      std::make_unique<luabindtest::MapSource>(std::map<std::string, std::string>{}),
      std::function<bool()>());
  EXPECT_NE(luabind::wLua::L->Raw(), nullptr);
  luabind::wLua::L.reset();
  EXPECT_EQ(luabind::wLua::L, nullptr);
}

}  // namespace
