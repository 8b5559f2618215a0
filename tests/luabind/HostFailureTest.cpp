// Host-side failures inside bound functions become script errors without skipping a destructor:
// run under the sanitizers, a skipped destructor shows up as a leak.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "LuaFixture.h"
#include "luabind/Class.h"

namespace {

using engine::Vector3;

// Counts its living instances. The copy constructor counts as well, otherwise copies would be
// subtracted without having been added. The payload puts heap memory behind each instance.
struct Tracked {
  static inline int live = 0;
  Tracked() { ++live; }
  Tracked(const Tracked&) { ++live; }
  ~Tracked() { --live; }
  std::vector<int> payload = std::vector<int>(256, 7);
};

class Target : public engine::Object {};

// Six Tracked are alive at the throw: one on the stack, four in the vector and one behind the
// pointer.
int Explodes(std::string text, const std::vector<Vector3>& points) {
  Tracked held;
  std::vector<Tracked> many(4);
  auto owned = std::make_unique<Tracked>();
  throw std::runtime_error(text + " after " + std::to_string(points.size()) + " points");
}

// The reference sits between two strings, so a bad target fails when the label has already been
// read and must be destroyed.
std::string NeedsTarget(std::string label, Target& target, std::string tail) {
  return label + tail + std::to_string(target.instanceId());
}

int RaisesScriptError(lua_State*) {
  Tracked held;
  // The flag asks for a traceback to be added to the message.
  throw luabind::ScriptError("raised with a traceback", true);
}

class HostFailure : public luabindtest::LuaFixture {
 protected:
  void SetUp() override {
    LuaFixture::SetUp();
    luabind::Class<Target>(L(), "Target")
        .Static("Explodes", luabind::Fn<&Explodes>)
        .Static("NeedsTarget", luabind::Fn<&NeedsTarget>)
        .Static("Raises", &luabind::Guarded<&RaisesScriptError>);
  }
  // Runs after each test of this fixture. The counter is static, so a leaked instance would also
  // upset the tests that follow.
  void TearDown() override { EXPECT_EQ(Tracked::live, 0); }

  std::string Error(const std::string& code) {
    EXPECT_TRUE(Run("local ok, e = xpcall(function() " + code +
                    " end, function(e) return e end) Result = tostring(e)"));
    const std::string error = Global("Result");
    return error.substr(0, error.find('\n'));
  }
};

TEST_F(HostFailure, AnExceptionFailsTheScriptAndEveryObjectIsDestroyed) {
  const std::string longText(300, 'x');  // heap-allocated in the argument
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(Error("Target.Explodes(string.rep('x', 300), {{x = 1}, {y = 2}})"),
              longText + " after 2 points");
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST_F(HostFailure, AFailedArgumentReadDestroysTheArgumentsReadBeforeIt) {
  for (int i = 0; i < 50; ++i) {
    // An empty table is the wrong type of value, while nil below is reported against the expected
    // class. That second call also omits the tail, but the target fails first.
    EXPECT_EQ(Error("Target.NeedsTarget(string.rep('a', 300), {}, string.rep('b', 300))"),
              "GetObj: wrong value type: table");
    EXPECT_EQ(Error("Target.NeedsTarget(string.rep('a', 300), nil)"),
              "GetObj: Target expected, got nil");
  }
}

TEST_F(HostFailure, AScriptErrorThrownByHandWrittenCodeCarriesItsTraceback) {
  // Target.Raises goes straight to xpcall, with no script function around it.
  ASSERT_TRUE(Run("local ok, e = xpcall(Target.Raises, function(e) return e end) Result = e"));
  EXPECT_EQ(Global("Result").rfind("raised with a traceback\nstack traceback:\n", 0), 0u)
      << Global("Result");
}

TEST_F(HostFailure, UncaughtTheErrorEndsAtTheHostBorderLogged) {
  ASSERT_TRUE(Run("function Frame() Target.Explodes('frame', {}) end"));
  // Both calls are logged, as a function that raises is not muted after its first failure.
  state->CallGlobal("Frame");
  state->CallGlobal("Frame");
  const auto errors = capture.Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].rfind("frame after 0 points\nstack traceback:\n", 0), 0u) << errors[0];
  EXPECT_EQ(lua_gettop(L()), 0);
}

}  // namespace
