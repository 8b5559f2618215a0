#pragma once

#include <chrono>
#include <cstdint>

namespace script {

// Local wall-clock time in whole milliseconds since 0001-01-01 00:00 (100-nanosecond ticks
// divided by 10000, rounded down).
std::int64_t GetTickCount();
// The same for the instant `utc` seen at `utcOffset` from UTC.
std::int64_t TickCountAt(std::chrono::system_clock::time_point utc, std::chrono::seconds utcOffset);

}  // namespace script
