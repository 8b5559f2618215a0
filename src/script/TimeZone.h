#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace script {

// A time zone of the system's time-zone database (TZif files, RFC 8536): its UTC offsets over
// time, from the transition table and, after the last transition, the POSIX rule in the footer.
class TimeZone {
 public:
  // The zone `id` ("Asia/Shanghai", "UTC") from $TZDIR or /usr/share/zoneinfo. Nothing when the
  // id is not a zone name (empty, absolute, with "..") or its file is missing or not valid.
  static std::optional<TimeZone> Load(std::string_view id);
  // Nothing for bytes that are not a valid TZif file.
  static std::optional<TimeZone> Parse(std::span<const std::uint8_t> bytes);

  // Seconds to add to UTC for local time at the instant `t` (seconds since 1970-01-01 UTC).
  std::int64_t OffsetAt(std::int64_t t) const;
  // The number of the local calendar day on which `end` falls, the day of `start` being day 1
  // (0 for the day before, and so on).
  std::int64_t DayOf(std::int64_t start, std::int64_t end) const;

  // "std offset [dst [offset] [,start[/time],end[/time]]]"; exposed for tests.
  struct Rule {
    struct Date {
      enum class Kind { Julian, ZeroBased, MonthWeekDay } kind = Kind::MonthWeekDay;
      int day = 0;  // Julian 1..365, ZeroBased 0..365, weekday 0..6
      int month = 0;
      int week = 0;
      std::int64_t time = 7200;  // seconds after local midnight, may be negative or past a day
    };
    std::int64_t stdOffset = 0;  // seconds east of UTC
    bool hasDst = false;
    std::int64_t dstOffset = 0;
    Date start;
    Date end;
    std::int64_t OffsetAt(std::int64_t t) const;
  };
  static std::optional<Rule> ParseRule(std::string_view text);

 private:
  std::vector<std::int64_t> transitions_;
  std::vector<std::uint8_t> transitionTypes_;
  std::vector<std::int32_t> typeOffsets_;
  std::optional<Rule> rule_;
};

}  // namespace script
