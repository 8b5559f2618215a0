/*
 * Checks the tick count at two levels: TickCountAt against a table of fixed instants and offsets,
 * then GameUtil.GetTickCount as a script receives it. The table's results are exact, while the
 * script call reads the real time and so can only be held between two readings taken around it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <vector>

#include "TimerFixture.h"
#include "script/TickCount.h"

namespace {

using namespace std::chrono;

TEST(TickCount, MillisecondsSinceYearOneRoundedDown) {
  struct Case {
    const char* name;
    system_clock::time_point utc;
    seconds offset;
    std::int64_t expected;
  };
  const system_clock::time_point epoch{};
  // The epoch value is 719162 days * 86400 s * 1000. One nanosecond earlier must give
  // 62135596799999; rounding toward zero would give 62135596800000.
  const std::vector<Case> cases = {
      {"unix epoch", epoch, seconds(0), 62135596800000},
      {"a partial millisecond rounds down", epoch + nanoseconds(1999999), seconds(0),
       62135596800001},
      {"before the unix epoch rounds down too", epoch - nanoseconds(1), seconds(0), 62135596799999},
      {"local time east of UTC", epoch, hours(8), 62135596800000 + 8 * 3600 * 1000},
      {"local time west of UTC", epoch, -hours(5), 62135596800000 - 5 * 3600 * 1000},
      {"2024-01-01", epoch + seconds(1704067200), seconds(0), 63839664000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(script::TickCountAt(c.utc, c.offset), c.expected) << c.name;
  }
}

class TickCountScript : public scripttest::TimerFixture {};

// Milliseconds from 0001-01-01 to now in local time, worked out from the system clock and the C
// library's offset from UTC.
std::int64_t LocalMillisecondsSinceYearOne() {
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  constexpr std::int64_t kYearOneToUnixEpochMs = 719162LL * 86400 * 1000;  // 719162 days
  // The cast drops the partial millisecond, which rounds down for times after 1970; tm_gmtoff is
  // in seconds, positive east of UTC.
  return kYearOneToUnixEpochMs + duration_cast<milliseconds>(now.time_since_epoch()).count() +
         std::int64_t(local.tm_gmtoff) * 1000;
}

TEST_F(TickCountScript, ScriptsGetWholeMillisecondsOfLocalTime) {
  const std::int64_t before = LocalMillisecondsSinceYearOne();
  ASSERT_TRUE(Run("tick = GameUtil.GetTickCount()"));
  const std::int64_t after = LocalMillisecondsSinceYearOne();
  lua_getglobal(L(), "tick");
  const double tick = lua_tonumber(L(), -1);
  lua_pop(L(), 1);
  // Counts near 6.4e13 are far below 2^53, so a double holds them exactly and only a fraction
  // would be lost here.
  EXPECT_EQ(tick, static_cast<double>(static_cast<std::int64_t>(tick))) << "a whole number";
  EXPECT_GE(tick, static_cast<double>(before));
  EXPECT_LE(tick, static_cast<double>(after));
}

}  // namespace
