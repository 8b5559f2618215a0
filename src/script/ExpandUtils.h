#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Component;
class Engine;
class GameObject;
}  // namespace engine

namespace script {

// Script helpers: component lookup by type name, vector texts, month lengths, dates to
// timestamps and the frame-rate overlay. Main thread only.
class ExpandUtils {
 public:
  // The component of that type on the object (a component stands for its object); null for a
  // missing object or an empty name. The first successful lookup of a name enters it in
  // `TypeCache`; later lookups of that name use the cached type.
  static engine::Component* ToGetComponent(engine::GameObject* object, std::string_view typeName);
  static engine::Component* ToGetComponent(engine::Component* component, std::string_view typeName);
  // Type name as asked -> the component type name it resolved to, for the whole run.
  static const std::map<std::string, std::string, std::less<>>& TypeCache();

  // "x|y|z": the first three parts as numbers (see NumberText), further parts ignored; (0, 0, 0)
  // for fewer parts or a part that is no number.
  static engine::Vector3 ToVector3(std::string_view text);
  // Pieces split at ';', each read as by ToVector3; pieces that give no three numbers are
  // skipped. Nothing when no piece is valid.
  static std::optional<std::vector<engine::Vector3>> ToVector3List(std::string_view text);
  // Each component with two decimals and ',' thousands separators, joined by '|'.
  static std::string ToStringN2(engine::Vector3 v);
  static std::string ToStringN2(engine::Vector2 v);

  // 31, 30 or 28/29 (Gregorian leap years); 30 for a month outside 1..12.
  static int GetDayCountInMonth(int month, int year);
  // Seconds from 1970-01-01 00:00 to the normalised date as decimal text, "0" on error. A year
  // below 1970 has 1970 added; seconds, minutes, hours and days out of range carry (or borrow)
  // into the next larger unit. `kind` does not shift the result.
  static std::string GetTimestampByDate(int year, int month, int day, int hour, int min, int sec,
                                        int kind);
  // Whole seconds since 1970-01-01 00:00 UTC.
  static std::int64_t GetTimeStamp();

  // Makes sure the frame-rate overlay exists.
  static void InitFPSStype(engine::Engine& engine);
};

}  // namespace script
