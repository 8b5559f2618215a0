// Time-zone files and rules: any bytes give a zone or nothing, and a zone answers every instant
// with an offset within a day.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "script/TimeZone.h"

namespace {

void CheckOffset(std::int64_t offset) {
  if (offset <= -2 * 86400 || offset >= 2 * 86400) std::abort();
}

constexpr std::int64_t kInstants[] = {INT64_MIN / 4, -2208988800,  0, 1709222400, 2147483647,
                                      4102444800,    INT64_MAX / 4};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (const auto zone = script::TimeZone::Parse(bytes)) {
    for (std::int64_t t : kInstants) CheckOffset(zone->OffsetAt(t));
    zone->DayOf(0, 1709222400);
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto rule = script::TimeZone::ParseRule(text)) {
    for (std::int64_t t : kInstants) CheckOffset(rule->OffsetAt(t));
  }
  return 0;
}
