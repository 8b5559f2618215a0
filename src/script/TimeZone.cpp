/*
 * Loads a time zone and answers which UTC offset applies at an instant. Load checks the id and
 * reads the file, Parse turns the bytes into transitions, offsets and an optional footer rule, and
 * OffsetAt chooses between table and rule. Parse establishes what the lookups rely on: at least
 * one offset type, strictly ascending transitions, and type indexes in range. Any malformed part
 * makes the whole parse return nothing, so no half-filled zone gets out.
 */
#include "script/TimeZone.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace script {
namespace {

constexpr std::size_t kHeaderSize = 44;
constexpr std::size_t kMaxFileSize = 1 << 20;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, so that the leap day is the last day of the year and does not
  // shift the months before it.
  y -= m <= 2;
  // Rounds down for negative years too: year -1 belongs to era -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Day of the March-based year: 1 March gives 0 and 1 April gives (153 + 2) / 5 = 31.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The reverse of DaysFromCivil, reduced to the year.
std::int64_t YearOfDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The correction terms take out the leap days, so the last day of an era (146096) still falls in
  // year 399.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the next civil year.
  return yoe + era * 400 + (m <= 2);
}

// Integer division truncates toward zero, which would put the second before the epoch on day 0;
// this gives -1 / 86400 = -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool IsLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(std::int64_t y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Local seconds since the epoch (in the zone's local frame) at which `date` falls in year `y`.
std::int64_t LocalSeconds(const TimeZone::Rule::Date& date, std::int64_t y) {
  std::int64_t days = 0;
  using Kind = TimeZone::Rule::Date::Kind;
  switch (date.kind) {
    case Kind::Julian:
      // This form never counts 29 February, so day 60 is 1 March in every year; the extra day is
      // added from there on in leap years.
      days = DaysFromCivil(y, 1, 1) + date.day - 1 + (IsLeap(y) && date.day >= 60 ? 1 : 0);
      break;
    case Kind::ZeroBased:
      // Here 29 February does count: day 59 is that date in a leap year and 1 March in others.
      days = DaysFromCivil(y, 1, 1) + date.day;
      break;
    case Kind::MonthWeekDay: {
      const std::int64_t first = DaysFromCivil(y, date.month, 1);
      // The remainder may be negative before 1970; adding 11 (4 for Thursday plus 7) keeps the sum
      // positive.
      const int firstWeekday = static_cast<int>(((first % 7) + 11) % 7);  // 1970-01-01: Thursday
      // For M3.2.0 in 2024, 1 March is a Friday (5), so the day is 1 + 2 + 7 = 10. Week 5 means
      // the last such weekday: M4.5.0 in 2024 first gives 35, and the loop below steps back to 28.
      int day = 1 + (date.day - firstWeekday + 7) % 7 + (date.week - 1) * 7;
      while (day > DaysInMonth(y, date.month)) day -= 7;
      days = first + day - 1;
      break;
    }
  }
  return days * 86400 + date.time;
}

// Reads big-endian integers from a byte range, failing softly past its end.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // Read and Skip do not check the range themselves, so callers ask here first. Comparing the
  // position before subtracting keeps the unsigned difference from wrapping.
  bool Has(std::size_t n) const { return pos_ <= bytes_.size() && bytes_.size() - pos_ >= n; }
  std::uint64_t Read(std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v = (v << 8) | bytes_[pos_++];
    return v;
  }
  void Skip(std::size_t n) { pos_ += n; }
  std::size_t pos() const { return pos_; }
  std::span<const std::uint8_t> Rest() const { return bytes_.subspan(pos_); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

struct Counts {
  std::uint64_t isut, isstd, leap, time, type, chars;
};

std::optional<Counts> ReadHeader(Reader& r, char& version) {
  if (!r.Has(kHeaderSize)) return std::nullopt;
  if (r.Read(4) != 0x545A6966) return std::nullopt;  // "TZif"
  version = static_cast<char>(r.Read(1));
  r.Skip(15);
  // Braced initialization evaluates from left to right, so the fields of Counts must stay in the
  // order of the file's header.
  Counts c{r.Read(4), r.Read(4), r.Read(4), r.Read(4), r.Read(4), r.Read(4)};
  // At least one type is required because OffsetAt falls back to the first offset without
  // checking.
  if (c.type == 0 || c.chars == 0 || (c.isut != 0 && c.isut != c.type) ||
      (c.isstd != 0 && c.isstd != c.type)) {
    return std::nullopt;
  }
  return c;
}

// The counts come from 32-bit fields but are held in 64 bits, so the sum cannot overflow even for
// absurd headers.
std::uint64_t DataSize(const Counts& c, std::uint64_t timeSize) {
  return c.time * timeSize + c.time + c.type * 6 + c.chars + c.leap * (timeSize + 4) + c.isstd +
         c.isut;
}

// Parser of the POSIX TZ text.
class RuleParser {
 public:
  explicit RuleParser(std::string_view text) : text_(text) {}

  bool Name() {
    if (Peek() == '<') {
      const std::size_t close = text_.find('>', pos_);
      // The distance of 4 covers "<" and at least three characters, as in "<+08>".
      if (close == std::string_view::npos || close - pos_ < 4) return false;
      pos_ = close + 1;
      return true;
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    return pos_ - start >= 3;
  }

  // [+-]hh[:mm[:ss]], at most `maxHours` hours.
  bool Time(std::int64_t& seconds, int maxHours) {
    int sign = 1;
    // The sign covers minutes and seconds as well: "-2:30" is -9000.
    if (Peek() == '+' || Peek() == '-') sign = text_[pos_++] == '-' ? -1 : 1;
    std::int64_t h = 0;
    if (!Number(h, 0, maxHours)) return false;
    std::int64_t m = 0;
    std::int64_t s = 0;
    if (Peek() == ':') {
      ++pos_;
      if (!Number(m, 0, 59)) return false;
      if (Peek() == ':') {
        ++pos_;
        if (!Number(s, 0, 59)) return false;
      }
    }
    seconds = sign * (h * 3600 + m * 60 + s);
    return true;
  }

  bool Date(TimeZone::Rule::Date& date) {
    using Kind = TimeZone::Rule::Date::Kind;
    std::int64_t a = 0;
    std::int64_t b = 0;
    std::int64_t c = 0;
    if (Peek() == 'J') {
      ++pos_;
      if (!Number(a, 1, 365)) return false;
      date.kind = Kind::Julian;
      date.day = static_cast<int>(a);
    } else if (Peek() == 'M') {
      ++pos_;
      if (!Number(a, 1, 12) || !Expect('.') || !Number(b, 1, 5) || !Expect('.') ||
          !Number(c, 0, 6)) {
        return false;
      }
      date.kind = Kind::MonthWeekDay;
      date.month = static_cast<int>(a);
      date.week = static_cast<int>(b);
      date.day = static_cast<int>(c);
    } else {
      if (!Number(a, 0, 365)) return false;
      date.kind = Kind::ZeroBased;
      date.day = static_cast<int>(a);
    }
    // A date without "/time" switches at 02:00.
    date.time = 7200;
    if (Peek() == '/') {
      ++pos_;
      // Up to 167 hours either way, so a switch may fall on another day than the date names: "/-1"
      // is 23:00 of the day before.
      if (!Time(date.time, 167)) return false;
    }
    return true;
  }

  bool Expect(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  bool AtEnd() const { return pos_ == text_.size(); }

 private:
  bool Number(std::int64_t& value, std::int64_t min, std::int64_t max) {
    const std::size_t start = pos_;
    value = 0;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      value = value * 10 + (text_[pos_++] - '0');
      // Checked after each digit, so a long run of digits stops before the value can overflow.
      if (value > max) return false;
    }
    return pos_ > start && value >= min;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// Accepts relative names such as "Asia/Shanghai" part by part. Empty, "." and ".." parts are
// refused, so the id cannot climb out of the zone directory by its path.
bool ValidId(std::string_view id) {
  if (id.empty() || id.size() > 255 || id.front() == '/' || id.back() == '/') return false;
  std::size_t start = 0;
  while (start <= id.size()) {
    const std::size_t slash = std::min(id.find('/', start), id.size());
    const std::string_view part = id.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
                      c == '+' || c == '.';
      if (!ok) return false;
    }
    start = slash + 1;
  }
  return true;
}

}  // namespace

std::optional<TimeZone::Rule> TimeZone::ParseRule(std::string_view text) {
  RuleParser p(text);
  Rule rule;
  std::int64_t offset = 0;
  if (!p.Name() || !p.Time(offset, 24)) return std::nullopt;
  // "CST-8" reads as -28800 and is stored as +28800.
  rule.stdOffset = -offset;  // POSIX counts west of UTC
  if (p.AtEnd()) return rule;
  if (!p.Name()) return std::nullopt;
  rule.hasDst = true;
  // Daylight time is one hour ahead of standard time unless the text gives its own offset.
  rule.dstOffset = rule.stdOffset + 3600;
  if (p.Peek() != ',' && !p.AtEnd()) {
    if (!p.Time(offset, 24)) return std::nullopt;
    rule.dstOffset = -offset;
  }
  if (p.AtEnd()) {
    // No rule given: the customary one (second Sunday of March to first Sunday of November).
    rule.start = {Rule::Date::Kind::MonthWeekDay, 0, 3, 2, 7200};
    rule.end = {Rule::Date::Kind::MonthWeekDay, 0, 11, 1, 7200};
    return rule;
  }
  // Both dates are required once a comma appears, and trailing text makes the rule invalid.
  if (!p.Expect(',') || !p.Date(rule.start) || !p.Expect(',') || !p.Date(rule.end) || !p.AtEnd()) {
    return std::nullopt;
  }
  return rule;
}

std::int64_t TimeZone::Rule::OffsetAt(std::int64_t t) const {
  if (!hasDst) return stdOffset;
  // The year is taken from the standard-time clock, since whether daylight time applies is not
  // known yet.
  const std::int64_t year = YearOfDays(FloorDiv(t + stdOffset, 86400));
  // Daylight time starts at a standard-time clock reading and ends at a daylight-time one.
  const std::int64_t startUtc = LocalSeconds(start, year) - stdOffset;
  // With offsets -18000 and -14400, a start at 02:00 is 07:00 UTC, but an end at 02:00 is 06:00
  // UTC.
  const std::int64_t endUtc = LocalSeconds(end, year) - dstOffset;
  const bool dst = startUtc < endUtc ? (t >= startUtc && t < endUtc)
                                     : !(t >= endUtc && t < startUtc);  // southern hemisphere
  return dst ? dstOffset : stdOffset;
}

std::optional<TimeZone> TimeZone::Parse(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  char version = 0;
  auto counts = ReadHeader(r, version);
  if (!counts) return std::nullopt;
  std::uint64_t timeSize = 4;
  if (version >= '2') {
    // Skip the 32-bit block; the 64-bit one follows with its own header.
    const std::uint64_t skip = DataSize(*counts, 4);
    if (!r.Has(skip)) return std::nullopt;
    r.Skip(skip);
    counts = ReadHeader(r, version);
    if (!counts) return std::nullopt;
    timeSize = 8;
  }
  const Counts& c = *counts;
  // This one check covers each table read below, up to the footer.
  if (!r.Has(DataSize(c, timeSize))) return std::nullopt;

  TimeZone zone;
  zone.transitions_.reserve(c.time);
  for (std::uint64_t i = 0; i < c.time; ++i) {
    const std::uint64_t raw = r.Read(timeSize);
    // A 32-bit time is sign-extended through int32_t, so 0xFFFFFFFF means -1 and not a date in
    // 2106.
    const std::int64_t t = timeSize == 8
                               ? static_cast<std::int64_t>(raw)
                               : static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
    // The binary search in OffsetAt needs strictly ascending times, so equal or falling ones
    // reject the file.
    if (!zone.transitions_.empty() && t <= zone.transitions_.back()) return std::nullopt;
    zone.transitions_.push_back(t);
  }
  // The type indexes follow as a block of their own; entry i belongs to transition i.
  for (std::uint64_t i = 0; i < c.time; ++i) {
    const auto type = static_cast<std::uint8_t>(r.Read(1));
    if (type >= c.type) return std::nullopt;
    zone.transitionTypes_.push_back(type);
  }
  for (std::uint64_t i = 0; i < c.type; ++i) {
    const auto offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.Read(4)));
    if (offset <= -89999 || offset >= 93600) return std::nullopt;  // within -25h..+26h
    r.Skip(2);                                                     // isdst, designation index
    zone.typeOffsets_.push_back(offset);
  }
  // These tables are not used, but must be passed to reach the footer.
  r.Skip(c.chars + c.leap * (timeSize + 4) + c.isstd + c.isut);

  if (timeSize == 8) {
    // Footer: "\n<rule>\n"; an empty rule means none.
    const auto rest = r.Rest();
    if (rest.size() < 2 || rest.front() != '\n') return std::nullopt;
    const auto end = std::find(rest.begin() + 1, rest.end(), '\n');
    if (end == rest.end()) return std::nullopt;
    // Only a view into the input; the parsed rule holds numbers, so the zone does not depend on
    // the bytes afterwards.
    const std::string_view text(reinterpret_cast<const char*>(rest.data()) + 1,
                                static_cast<std::size_t>(end - rest.begin() - 1));
    if (!text.empty()) {
      zone.rule_ = ParseRule(text);
      if (!zone.rule_) return std::nullopt;
    }
  }
  return zone;
}

std::optional<TimeZone> TimeZone::Load(std::string_view id) {
  if (!ValidId(id)) return std::nullopt;
  // An empty TZDIR counts as unset.
  const char* dir = std::getenv("TZDIR");
  const std::string path =
      std::string(dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo") + "/" +
      std::string(id);
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  char buffer[8192];
  // The last read usually comes up short and fails, yet its bytes still count; the gcount test
  // keeps them.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (bytes.size() > kMaxFileSize) return std::nullopt;
  }
  return Parse(bytes);
}

// Each instant uses its own offset, so a clock change in between does not move the day boundary.
// From 23:59 to 00:01 local time is already day 2.
std::int64_t TimeZone::DayOf(std::int64_t start, std::int64_t end) const {
  return FloorDiv(end + OffsetAt(end), 86400) - FloorDiv(start + OffsetAt(start), 86400) + 1;
}

std::int64_t TimeZone::OffsetAt(std::int64_t t) const {
  if (transitions_.empty() || t < transitions_.front()) {
    // With no transitions the rule, if present, covers all time; before the first transition the
    // first type applies.
    if (transitions_.empty() && rule_) return rule_->OffsetAt(t);
    return typeOffsets_.front();
  }
  if (t >= transitions_.back() && rule_) return rule_->OffsetAt(t);
  // Finds the first transition after t, so the one before it is in force, and a transition takes
  // effect at its exact second. The index cannot be negative, as t is not before the first entry.
  const auto it = std::upper_bound(transitions_.begin(), transitions_.end(), t);
  return typeOffsets_[transitionTypes_[static_cast<std::size_t>(it - transitions_.begin() - 1)]];
}

}  // namespace script
