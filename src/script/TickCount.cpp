/*
 * Turns the system clock into local milliseconds counted from year 1.
 */
#include "script/TickCount.h"

#include <ctime>

namespace script {
namespace {

// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr std::int64_t kDaysToUnixEpoch = 719162;

}  // namespace

std::int64_t TickCountAt(std::chrono::system_clock::time_point utc,
                         std::chrono::seconds utcOffset) {
  using std::chrono::milliseconds;
  // The offset is added before rounding; at the Unix epoch with offset zero the result is
  // 62135596800000.
  const auto local = utc.time_since_epoch() + utcOffset;
  const auto sinceUnix = std::chrono::floor<milliseconds>(local).count();
  return sinceUnix + kDaysToUnixEpoch * 86400 * 1000;
}

std::int64_t GetTickCount() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  // Gives the offset in force at this instant, daylight time included.
  localtime_r(&seconds, &local);
  return TickCountAt(now, std::chrono::seconds(local.tm_gmtoff));
}

}  // namespace script
