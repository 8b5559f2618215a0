/*
 * Turns type names, vector texts and calendar fields from scripts into engine values, and vectors
 * back into text. Component lookups share one process-wide name cache that only ToGetComponent
 * fills. Vector reading goes through Split and TryVector3, with NumberText defining what counts as
 * a number. Timestamps are worked out in 64-bit integers: the time fields are carried into days,
 * the days into months and years, and the finished date is converted to a day count.
 */
#include "script/ExpandUtils.h"

#include <chrono>

#include "engine/log/Log.h"
#include "engine/scene/ComponentSingleton.h"
#include "engine/scene/GameObject.h"
#include "script/HUDFPS.h"
#include "script/NumberText.h"

namespace script {
namespace {

// Built on first use and shared by ToGetComponent and TypeCache. The transparent std::less<> lets
// find take a string_view without building a string.
std::map<std::string, std::string, std::less<>>& Cache() {
  static std::map<std::string, std::string, std::less<>> cache;
  return cache;
}

// The parts are views into `text`, so its characters must outlive them. There is always at least
// one part: an empty text gives one empty part, and "a|" gives "a" and "".
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// Keeps a bad text distinct from a real (0, 0, 0), which ToVector3List needs in order to skip bad
// pieces.
std::optional<engine::Vector3> TryVector3(std::string_view text) {
  const auto parts = Split(text, '|');
  if (parts.size() < 3) return std::nullopt;
  const auto x = ParseNumber(parts[0]);
  const auto y = ParseNumber(parts[1]);
  const auto z = ParseNumber(parts[2]);
  if (!x || !y || !z) return std::nullopt;
  return engine::Vector3(*x, *y, *z);
}

// Rounds towards minus infinity for a positive `b`, where plain division rounds towards zero:
// FloorDiv(-1, 60) is -1 and FloorMod(-1, 60) is 59.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - (a % b < 0 ? 1 : 0);
}
std::int64_t FloorMod(std::int64_t a, std::int64_t b) {
  return a - FloorDiv(a, b) * b;
}

int DaysIn(std::int64_t month, std::int64_t year) {
  return ExpandUtils::GetDayCountInMonth(static_cast<int>(month), static_cast<int>(year));
}

// Days from 1970-01-01 to the given proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // Years are counted from March, so a leap day falls at the end of its year and the month formula
  // needs no leap case. For 1970-01-01, y becomes 1969, era 4, yearOfEra 369, dayOfYear 306 and
  // dayOfEra 135080; 4 * 146097 + 135080 - 719468 is 0.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// Every 400 Gregorian years, from any month on, hold exactly this many days.
constexpr std::int64_t kDaysPer400Years = 146097;

}  // namespace

engine::Component* ExpandUtils::ToGetComponent(engine::GameObject* object,
                                               std::string_view typeName) {
  if (!engine::IsAlive(object) || typeName.empty()) return nullptr;
  auto& cache = Cache();
  if (const auto cached = cache.find(typeName); cached != cache.end()) {
    // The cached name is used whatever object it was first resolved on; an object without that
    // component gives null.
    return object->GetComponent(cached->second);
  }
  engine::Component* component = object->GetComponent(typeName);
  if (component != nullptr)
    cache.emplace(std::string(typeName), std::string(component->typeName()));
  return component;
}

engine::Component* ExpandUtils::ToGetComponent(engine::Component* component,
                                               std::string_view typeName) {
  if (!engine::IsAlive(component)) return nullptr;
  return ToGetComponent(&component->gameObject(), typeName);
}

const std::map<std::string, std::string, std::less<>>& ExpandUtils::TypeCache() {
  return Cache();
}

engine::Vector3 ExpandUtils::ToVector3(std::string_view text) {
  return TryVector3(text).value_or(engine::Vector3());
}

std::optional<std::vector<engine::Vector3>> ExpandUtils::ToVector3List(std::string_view text) {
  std::vector<engine::Vector3> list;
  for (std::string_view piece : Split(text, ';')) {
    // "1|2|3;x;4|5|6" gives two vectors.
    if (const auto v = TryVector3(piece)) list.push_back(*v);
  }
  if (list.empty()) return std::nullopt;
  return list;
}

std::string ExpandUtils::ToStringN2(engine::Vector3 v) {
  return FormatFixed2(v.x, true) + "|" + FormatFixed2(v.y, true) + "|" + FormatFixed2(v.z, true);
}

std::string ExpandUtils::ToStringN2(engine::Vector2 v) {
  return FormatFixed2(v.x, true) + "|" + FormatFixed2(v.y, true);
}

int ExpandUtils::GetDayCountInMonth(int month, int year) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 2:
      return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    default:
      return 30;
  }
}

std::string ExpandUtils::GetTimestampByDate(int year, int month, int day, int hour, int min,
                                            int sec, int /*kind*/) {
  // The month must be in range on entry, as it is the one field that is not carried.
  if (year <= 0 || month < 1 || month > 12) {
    engine::Log::Error("###### GetTimestampByDate Year: " + std::to_string(year) +
                       " Or Month:" + std::to_string(month));
    return "0";
  }
  std::int64_t y = year < 1970 ? year + 1970 : year;
  std::int64_t m = month;
  std::int64_t d = day;
  std::int64_t h = hour;
  std::int64_t mi = min;
  std::int64_t s = sec;
  // Carried from the smallest unit upwards, since each step changes the next field. A `sec` of -1
  // becomes 59 and takes one from the minutes.
  mi += FloorDiv(s, 60);
  s = FloorMod(s, 60);
  h += FloorDiv(mi, 60);
  mi = FloorMod(mi, 60);
  d += FloorDiv(h, 24);
  h = FloorMod(h, 24);

  // Whole 400-year spans first, so that far-off days take few month steps.
  if (d <= 0) {
    const std::int64_t spans = -d / kDaysPer400Years;
    d += spans * kDaysPer400Years;
    y -= spans * 400;
  }
  // Borrows whole months: day 0 of March 2024 becomes 29 February.
  while (d <= 0) {
    if (--m == 0) {
      m = 12;
      --y;
    }
    if (y < 1) return "0";
    d += DaysIn(m, y);
  }
  if (y < 1) return "0";
  if (d > DaysIn(m, y)) {
    // d - 1 keeps the day at 1 or above: 146097 gives no span, while 146098 gives one span and
    // leaves day 1.
    const std::int64_t spans = (d - 1) / kDaysPer400Years;
    d -= spans * kDaysPer400Years;
    y += spans * 400;
  }
  while (d > DaysIn(m, y)) {
    d -= DaysIn(m, y);
    if (++m == 13) {
      m = 1;
      ++y;
    }
  }
  if (y > 9999) return "0";  // beyond the calendar's range
  return std::to_string(DaysFromCivil(y, m, d) * 86400 + h * 3600 + mi * 60 + s);
}

std::int64_t ExpandUtils::GetTimeStamp() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void ExpandUtils::InitFPSStype(engine::Engine& engine) {
  engine::ComponentSingleton<HUDFPS>::Get(engine);
}

}  // namespace script
