#include "luabind/SafePoint.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "LuaFixture.h"

namespace {

using namespace std::chrono_literals;
using luabind::SafePoint;

// Counts the safe points it reaches; ends the running call at the first one after a request.
class Stopper : public SafePoint::Client {
 public:
  void AtSafePoint(lua_State* L) override {
    ++reached;
    if (asked.exchange(false)) luaL_error(L, "reached a safe point");
  }
  SafePoint::Clock::time_point NextDue() override { return SafePoint::Clock::time_point::max(); }

  std::atomic<bool> asked{false};
  int reached = 0;
};

class SafePoints : public luabindtest::LuaFixture {};

// A request from another thread reaches a loop the compiler has made native code of, and a
// request made while no script runs is served as soon as one does.
TEST_F(SafePoints, RequestsReachLoopsAndTheNextCall) {
  Stopper stopper;
  state->safePoint().AddClient(stopper);
  ASSERT_TRUE(Run("n = 0 function Spin() while true do n = n + 1 end end"));
  std::thread asker([&] {
    std::this_thread::sleep_for(100ms);
    stopper.asked = true;
    state->safePoint().Request();
  });
  lua_getglobal(L(), "Spin");
  EXPECT_FALSE(state->PCall(0, 0));
  asker.join();
  EXPECT_NE(std::string(lua_tostring(L(), -1)).find("reached a safe point"), std::string::npos);
  lua_pop(L(), 1);

  stopper.asked = true;
  state->safePoint().Request();
  ASSERT_FALSE(Run("m = 1"));
  EXPECT_EQ(Global("m"), "<none>");
  const int reached = stopper.reached;
  ASSERT_TRUE(Run("m = 2"));
  EXPECT_EQ(Global("m"), "2");
  state->safePoint().RemoveClient(stopper);
  EXPECT_GE(reached, 2);
}

}  // namespace
