/*
 * Checks how Lua values are held from C++ through registry references, and how single arguments
 * are converted to C++ values. The callback tests define a global in a script, take a reference to
 * it through Take, and then call the holder, drop it or let it outlive the state. The last three
 * tests call the luabind functions directly on the value at stack index -1 and pop what they
 * pushed. Errors raised by scripts come back through the fixture's capture.
 */
#include <memory>
#include <string>
#include <vector>

#include "LuaFixture.h"
#include "luabind/Args.h"
#include "luabind/RegistryRef.h"
#include "luabind/ScriptCallbackRef.h"

namespace {

using luabind::ScriptCallbackRef;

class CallbackRef : public luabindtest::LuaFixture {
 protected:
  // The reference of the global `name` by `make`.
  std::shared_ptr<ScriptCallbackRef> Take(const char* name,
                                          decltype(&ScriptCallbackRef::FromValue) make) {
    // `make` must leave the stack as it found it, because the single pop below has to remove the
    // global itself.
    lua_getglobal(L(), name);
    auto ref = make(L(), -1);
    lua_pop(L(), 1);
    return ref;
  }
};

TEST_F(CallbackRef, AFunctionIsKeptAndCalledLaterWithArguments) {
  ASSERT_TRUE(Run("function OnDone(a, b, c) Seen = a .. b .. tostring(c) end"));
  auto ref = Take("OnDone", &ScriptCallbackRef::FromFunction);
  ASSERT_NE(ref, nullptr);
  // With the global cleared and a collection run, only the registry reference can still keep the
  // function alive.
  ASSERT_TRUE(Run("OnDone = nil collectgarbage()"));
  EXPECT_TRUE(ref->Call("x", 2, true));
  EXPECT_EQ(Global("Seen"), "x2true");
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(CallbackRef, OnlyFunctionsMakeCallbackParameters) {
  ASSERT_TRUE(Run("Number = 5 Table = {}"));
  EXPECT_EQ(Take("Number", &ScriptCallbackRef::FromFunction), nullptr);
  EXPECT_EQ(Take("Table", &ScriptCallbackRef::FromFunction), nullptr);
  EXPECT_EQ(Take("Missing", &ScriptCallbackRef::FromFunction), nullptr);
}

TEST_F(CallbackRef, AValueThatIsNoFunctionIsKeptAndItsCallIsLogged) {
  ASSERT_TRUE(Run("NotAFunction = 42"));
  auto ref = Take("NotAFunction", &ScriptCallbackRef::FromValue);
  ASSERT_NE(ref, nullptr);
  // The result is true although the script call fails; the failure shows only in the log. False is
  // what a closed state gives, as tested further down.
  EXPECT_TRUE(ref->Call(1));
  const auto errors = capture.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("attempt to call a number value", 0), 0u) << errors[0];
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(CallbackRef, DroppingTheHolderReleasesTheReference) {
  ASSERT_TRUE(Run("function F() end"));
  int first = 0;
  {
    // The block holds the only shared_ptr, so its end must free the registry slot before the next
    // Take asks for one.
    auto ref = Take("F", &ScriptCallbackRef::FromFunction);
    first = ref->ref();
  }
  // Lua reuses a released reference first.
  auto again = Take("F", &ScriptCallbackRef::FromFunction);
  EXPECT_EQ(again->ref(), first);
}

TEST_F(CallbackRef, AfterTheStateClosesCallingAndDroppingDoNothing) {
  ASSERT_TRUE(Run("function F() Called = true end"));
  auto ref = Take("F", &ScriptCallbackRef::FromFunction);
  // The state goes first on purpose: the holder then has no registry left to release into, and its
  // destructor must cope with that.
  state.reset();
  EXPECT_EQ(ref->state(), nullptr);
  EXPECT_FALSE(ref->Call());
  ref.reset();
  EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(CallbackRef, RegistryReferencesOfNilPushNil) {
  lua_pushnil(L());
  // Nil takes no registry slot, yet PushReference must still push one value for it, or the pop
  // below would unbalance the stack.
  const int nilRef = luabind::Reference(L(), -1);
  lua_pop(L(), 1);
  EXPECT_EQ(nilRef, LUA_REFNIL);
  luabind::PushReference(L(), nilRef);
  EXPECT_TRUE(lua_isnil(L(), -1));
  lua_pop(L(), 1);

  lua_pushstring(L(), "kept");
  // A string is accepted here, so ReadCallback does not insist on a function. The caller owns the
  // reference and has to release it.
  const int ref = luabind::ReadCallback(L(), -1);
  lua_pop(L(), 1);
  luabind::PushReference(L(), ref);
  EXPECT_STREQ(lua_tostring(L(), -1), "kept");
  lua_pop(L(), 1);
  luabind::ReleaseReference(L(), ref);
}

TEST_F(CallbackRef, StringTablesKeepTextPairsAndLogTheOthers) {
  // Numbers count as text, so 'a' and 2 are kept. The boolean value, the table key and the table
  // value are logged once each, which makes three errors.
  ASSERT_TRUE(Run("Fields = {a = 'x', [2] = 3.5, b = true, [{}] = 'y', c = {}}"));
  lua_getglobal(L(), "Fields");
  auto pairs = luabind::ReadStringTable(L(), -1);
  lua_pop(L(), 1);
  // Lua traverses a table in no fixed order, so the pairs are sorted before the comparison.
  std::sort(pairs.begin(), pairs.end());
  EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{{"2", "3.5"}, {"a", "x"}}));
  EXPECT_EQ(capture.Errors(),
            std::vector<std::string>(3, "SendHttpRequest fields key and value must be string!"));
  lua_pushnumber(L(), 1);
  EXPECT_TRUE(luabind::ReadStringTable(L(), -1).empty());
  lua_pop(L(), 1);
}

TEST_F(CallbackRef, ScalarReadersFollowTheConversionRules) {
  struct Case {
    std::string value;
    std::int64_t integer;
    int narrow;
    bool boolean;
    std::string text;  // "<null>" for no string
  };
  // Fractions are cut towards zero, numeric strings are converted, and values out of range stop at
  // the limits of the requested type: 1e300 gives INT64_MAX, or INT32_MAX when read as int. NaN
  // reads as 0 but is true, since only nil and false are false in Lua.
  const std::vector<Case> cases = {
      {"2.9", 2, 2, true, "2.9"},
      {"-2.9", -2, -2, true, "-2.9"},
      {"'7.5'", 7, 7, true, "7.5"},
      {"'abc'", 0, 0, true, "abc"},
      {"nil", 0, 0, false, "<null>"},
      {"false", 0, 0, false, "<null>"},
      {"{}", 0, 0, true, "<null>"},
      {"1e300", INT64_MAX, INT32_MAX, true, "1e+300"},
      {"-1e300", INT64_MIN, INT32_MIN, true, "-1e+300"},
      {"0/0", 0, 0, true, ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Run("Value = " + c.value));
    lua_getglobal(L(), "Value");
    EXPECT_EQ(luabind::ReadInteger(L(), -1), c.integer) << c.value;
    EXPECT_EQ(luabind::ReadInteger<int>(L(), -1), c.narrow) << c.value;
    EXPECT_EQ(luabind::ReadBoolean(L(), -1), c.boolean) << c.value;
    const char* text = luabind::ReadString(L(), -1);
    // An empty expected text skips the check, because the spelling of NaN depends on the C
    // library.
    if (!c.text.empty()) {
      EXPECT_EQ(text ? std::string(text) : "<null>", c.text) << c.value;
    }
    lua_pop(L(), 1);
  }
}

}  // namespace
