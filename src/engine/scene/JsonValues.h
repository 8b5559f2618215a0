#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// Configured fields of vector, colour and rectangle types are arrays of numbers: [x, y],
// [x, y, z], [x, y, z, w], [r, g, b] or [r, g, b, a], [x, y, width, height].
namespace json_values {

// Whether `j` holds at most `budget` values, `depth` levels deep at most.
inline bool IsSmall(const nlohmann::json& j, int depth, std::size_t& budget) {
  if (!j.is_structured()) return true;
  if (depth == 0) return false;
  for (const nlohmann::json& item : j) {
    if (budget == 0 || !IsSmall(item, depth - 1, --budget)) return false;
  }
  return true;
}

// A value as an error message shows it: its JSON text cut to a line. A value from a document can
// be nested too deeply to write out (which recurses) or be very long: it is only named then.
inline std::string Shown(const nlohmann::json& j) {
  constexpr std::size_t kMaxChars = 120;
  std::size_t budget = 64;
  if (!IsSmall(j, 8, budget)) {
    return j.is_array() ? "(an array too large to show)" : "(an object too large to show)";
  }
  std::string text = j.dump();
  if (text.size() <= kMaxChars) return text;
  std::size_t cut = kMaxChars;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // UTF-8
  text.resize(cut);
  return text + "...";
}

inline float Number(const nlohmann::json& j, std::size_t i) {
  if (!j[i].is_number()) throw std::invalid_argument("expected numbers, got " + Shown(j));
  return j[i].get<float>();
}

inline void Expect(const nlohmann::json& j, std::size_t n) {
  if (!j.is_array() || j.size() != n)
    throw std::invalid_argument("expected an array of " + std::to_string(n) + " numbers, got " +
                                Shown(j));
}

}  // namespace json_values

inline void from_json(const nlohmann::json& j, Vector2& v) {
  json_values::Expect(j, 2);
  v = {json_values::Number(j, 0), json_values::Number(j, 1)};
}

inline void from_json(const nlohmann::json& j, Vector3& v) {
  json_values::Expect(j, 3);
  v = {json_values::Number(j, 0), json_values::Number(j, 1), json_values::Number(j, 2)};
}

inline void from_json(const nlohmann::json& j, Vector4& v) {
  json_values::Expect(j, 4);
  v = {json_values::Number(j, 0), json_values::Number(j, 1), json_values::Number(j, 2),
       json_values::Number(j, 3)};
}

inline void from_json(const nlohmann::json& j, Color& c) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    throw std::invalid_argument("expected [r, g, b] or [r, g, b, a], got " + json_values::Shown(j));
  c = {json_values::Number(j, 0), json_values::Number(j, 1), json_values::Number(j, 2),
       j.size() == 4 ? json_values::Number(j, 3) : 1.0f};
}

inline void from_json(const nlohmann::json& j, Rect& r) {
  json_values::Expect(j, 4);
  r = {json_values::Number(j, 0), json_values::Number(j, 1), json_values::Number(j, 2),
       json_values::Number(j, 3)};
}

}  // namespace engine
