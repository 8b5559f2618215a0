#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// Configured fields of vector, colour and rectangle types are arrays of numbers: [x, y],
// [x, y, z], [x, y, z, w], [r, g, b] or [r, g, b, a], [x, y, width, height].
namespace json_values {

inline float Number(const nlohmann::json& j, std::size_t i) {
  if (!j[i].is_number()) throw std::invalid_argument("expected numbers, got " + j.dump());
  return j[i].get<float>();
}

inline void Expect(const nlohmann::json& j, std::size_t n) {
  if (!j.is_array() || j.size() != n)
    throw std::invalid_argument("expected an array of " + std::to_string(n) + " numbers, got " +
                                j.dump());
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
    throw std::invalid_argument("expected [r, g, b] or [r, g, b, a], got " + j.dump());
  c = {json_values::Number(j, 0), json_values::Number(j, 1), json_values::Number(j, 2),
       j.size() == 4 ? json_values::Number(j, 3) : 1.0f};
}

inline void from_json(const nlohmann::json& j, Rect& r) {
  json_values::Expect(j, 4);
  r = {json_values::Number(j, 0), json_values::Number(j, 1), json_values::Number(j, 2),
       json_values::Number(j, 3)};
}

}  // namespace engine
