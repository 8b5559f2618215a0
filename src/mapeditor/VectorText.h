#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

namespace mapeditor {

// Vectors in table cells: "x|y|z", three decimal numbers; lists of them separated by ';'.
class VectorText {
 public:
  // The vector of a text of exactly three numbers, else nothing.
  static std::optional<engine::Vector3> Parse(std::string_view text);
  // Parse, or the zero vector.
  static engine::Vector3 Read(std::string_view text);
  // The vectors of a ';'-separated list, skipping entries that are no vector. Empty when the
  // list holds none.
  static std::vector<engine::Vector3> ParseList(std::string_view text);
};

}  // namespace mapeditor
