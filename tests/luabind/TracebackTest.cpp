/*
 * Checks the text an error carries once it has passed the traceback handler, both for calls made
 * by the host and for errors a script catches with pcall. Host calls that fail are judged by the
 * captured log, while script pcall cases return a string to compare and must log nothing.
 */
#include "LuaFixture.h"
#include "luabind/Traceback.h"

namespace {

using engine::LogType;

class Traceback : public luabindtest::LuaFixture {
 protected:
  // Defines the global functions of `code` under the chunk name "@Test.lua".
  void Define(const std::string& code) {
    // The "@" marks the chunk name as a file name, so messages read "Test.lua:2" instead of
    // quoting the source.
    ASSERT_EQ(luaL_loadbuffer(L(), code.data(), code.size(), "@Test.lua"), 0);
    state->Call(0);
  }
};

TEST_F(Traceback, StringErrorGetsTheTracebackFromTheRaisingFunction) {
  Define(
      "function Fail()\n"
      "  error('boom')\n"
      "end\n"
      "function Outer()\n"
      "  Fail()\n"
      "end\n");
  state->CallGlobal("Outer");
  // The trace starts at error itself, with no frame of the handler. Outer was called from C, which
  // gives it no name, so it is shown by the line its definition starts on, 4.
  EXPECT_EQ(capture.Errors(), std::vector<std::string>{"Test.lua:2: boom\n"
                                                       "stack traceback:\n"
                                                       "\t[C]: in function 'error'\n"
                                                       "\tTest.lua:2: in function 'Fail'\n"
                                                       "\tTest.lua:5: in function <Test.lua:4>"});
}

TEST_F(Traceback, NonStringErrorPassesThroughUnchanged) {
  Define(
      "Value = {}\n"
      "function Fail() error(Value) end\n");
  lua_getglobal(L(), "Fail");
  ASSERT_FALSE(state->PCall(0, 1));
  lua_getglobal(L(), "Value");
  // PCall left the error value on the stack, and Value now lies above it; raw equality shows it is
  // the same table, not a copy or a text.
  EXPECT_TRUE(lua_rawequal(L(), -1, -2));
  lua_pop(L(), 2);
  EXPECT_EQ(capture.Errors(), std::vector<std::string>{"(error object is a table value)"});
}

TEST_F(Traceback, NumberErrorCountsAsAString) {
  Define("function Fail() error(42, 0) end\n");
  state->CallGlobal("Fail");
  ASSERT_EQ(capture.Errors().size(), 1u);
  // Only the start is compared, which leaves the frames below error open.
  EXPECT_EQ(capture.Errors()[0].rfind("42\nstack traceback:\n\t[C]: in function 'error'", 0), 0u)
      << capture.Errors()[0];
}

TEST_F(Traceback, ScriptPcallBehavesAsLuasWithTheTracebackAdded) {
  struct Case {
    const char* code;
    const char* expected;
  };
  // The table case yields "true" only if pcall failed and handed back the same table. With xpcall
  // the script's own handler decides the text, so "h:y" has no traceback.
  const std::vector<Case> cases = {
      {"local ok, a, b = pcall(function(x) return x, 2 end, 1)\n"
       "return tostring(ok) .. ' ' .. a .. ' ' .. b",
       "true 1 2"},
      // LuaJIT names a built-in function "[builtin#N]: at ADDRESS" where Lua 5.1 has "[C]: ?".
      {"local ok, e = pcall(error, 'x')\n"
       "return tostring(ok) .. ' ' .. e:gsub('\\t%[builtin#%d+%]: at 0x%x+', '\\t[C]: ?')",
       "false x\nstack traceback:\n\t[C]: ?\n\t[C]: in function 'pcall'\n"
       "\t[string \"local ok, e = pcall(error, 'x')...\"]:1: in main chunk"},
      {"local t = {}\nlocal ok, e = pcall(error, t)\nreturn tostring(ok and 1 or e == t)", "true"},
      {"local ok, e = pcall(pcall)\nreturn tostring(ok) .. ' ' .. e:match('^[^\\n]*')",
       "false bad argument #1 to '?' (value expected)"},
      {"return tostring(select('#', pcall(function() end)))", "1"},
      {"return tostring(select(2, coroutine.wrap(function() return pcall(error, 'c', 0) end)()):"
       "match('^c\\nstack traceback:\\n') ~= nil)",
       "true"},
      {"local ok, e = xpcall(function() error('y', 0) end, function(m) return 'h:' .. m end)\n"
       "return e",
       "h:y"},
  };
  for (const Case& c : cases) {
    // luaL_loadstring uses the source as chunk name, which is why the expected trace quotes the
    // code.
    ASSERT_EQ(luaL_loadstring(L(), c.code), 0) << c.code;
    ASSERT_TRUE(state->PCall(0, 1)) << lua_tostring(L(), -1);
    EXPECT_STREQ(lua_tostring(L(), -1), c.expected) << c.code;
    lua_pop(L(), 1);
  }
  EXPECT_TRUE(capture.Errors().empty());
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(Traceback, HandlerCopesWithAMissingDebugLibrary) {
  ASSERT_TRUE(Run("debug = nil function Fails() local t = nil; t.x = 1 end"));
  state->CallGlobal("Fails");
  ASSERT_EQ(capture.Errors().size(), 1u);
  // Without debug the message arrives whole, just with no traceback after it.
  EXPECT_EQ(capture.Errors()[0], "test:1: attempt to index local 't' (a nil value)");
}

}  // namespace
