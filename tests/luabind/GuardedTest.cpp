/*
 * Wraps hand-written Lua C functions in luabind::Guarded and checks that a C++ exception leaving
 * them turns into a Lua error. One function throws a standard exception while it owns heap memory,
 * one throws a plain int and one succeeds. Scripts call them both under pcall and through the
 * host's protected call.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "LuaFixture.h"
#include "luabind/Guarded.h"

namespace {

// Holds heap memory while it fails: a skipped destructor shows up as a leak under ASan.
int ThrowsWithObjectsAlive(lua_State* L) {
  const char* arg = luaL_optstring(L, 1, "host failure");  // may raise: before any object
  const std::string text(arg);
  std::vector<std::string> held(8, std::string(100, 'x'));
  auto owned = std::make_unique<std::vector<int>>(1000, 1);
  // The sum in the message is 8 strings plus 1000 ints, the 1008 the tests expect.
  throw std::runtime_error(text + " (" + std::to_string(held.size() + owned->size()) + ")");
}

int ThrowsSomethingElse(lua_State*) {
  // Not derived from std::exception, so there is no what() to read and the script gets a fixed
  // text.
  throw 42;
}

int Succeeds(lua_State* L) {
  const char* arg = luaL_checkstring(L, 1);  // may raise: before any object
  const std::string text = std::string("ok:") + arg;
  lua_pushlstring(L, text.data(), text.size());
  lua_pushinteger(L, 2);
  return 2;
}

class Guarded : public luabindtest::LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    lua_register(L(), "Throws", &luabind::Guarded<&ThrowsWithObjectsAlive>);
    lua_register(L(), "ThrowsElse", &luabind::Guarded<&ThrowsSomethingElse>);
    lua_register(L(), "Succeeds", &luabind::Guarded<&Succeeds>);
  }
};

TEST_F(Guarded, CxxExceptionBecomesAScriptErrorTheScriptCanCatch) {
  // The match keeps the first line, because the message holds a traceback even when pcall catches
  // it.
  ASSERT_TRUE(
      Run("local ok, e = pcall(Throws)\n"
          "Result = tostring(ok) .. '|' .. e:match('^[^\\n]*')\n"
          "local ok2, e2 = pcall(ThrowsElse)\n"
          "Other = e2:match('^[^\\n]*')"));
  EXPECT_EQ(Global("Result"), "false|host failure (1008)");
  EXPECT_EQ(Global("Other"), "unknown C++ exception");
}

TEST_F(Guarded, UncaughtItEndsAtTheProtectedCallLikeAnyScriptError) {
  ASSERT_TRUE(Run("function Frame() Throws('thrown inside a frame') end"));
  // Repeated on one state to show that an error leaves it usable: each call logs one entry.
  for (int i = 0; i < 3; ++i) state->CallGlobal("Frame");
  const auto errors = capture.Errors();
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].rfind(
                "thrown inside a frame (1008)\nstack traceback:\n\t[C]: in function 'Throws'", 0),
            0u)
      << errors[0];
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(Guarded, LongMessagesAreCut) {
  // The 5000 characters come back as 1023, and the count at the end of the text is cut off too.
  ASSERT_TRUE(
      Run("local ok, e = pcall(Throws, string.rep('m', 5000)) Length = #e:match('^[^\\n]*')"));
  EXPECT_EQ(Global("Length"), "1023");
}

TEST_F(Guarded, ResultsPassThroughAndLuaErrorsStayLuaErrors) {
  // Called without an argument, Succeeds raises through luaL_checkstring, and that Lua error keeps
  // its own wording.
  ASSERT_TRUE(
      Run("local a, b = Succeeds('x') Result = a .. b\n"
          "local ok, e = pcall(Succeeds) Arg = e:match('^[^\\n]*')"));
  EXPECT_EQ(Global("Result"), "ok:x2");
  EXPECT_EQ(Global("Arg"), "bad argument #1 to '?' (string expected, got no value)");
}

}  // namespace
