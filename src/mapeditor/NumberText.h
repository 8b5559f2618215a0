#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mapeditor {

// The number texts of stage files and the stage table. Positions and camera values are written
// in plain decimal notation ('.' as the point), rounded to seven significant digits, without
// trailing zeros and never with an exponent: the grid builds its position keys with the same
// form, so a stage row is matched to its cell by comparing texts.
class NumberText {
 public:
  // 0, 2.97, -15.08, 1234568 (from 1234567.8); non-finite values read as 0.
  static std::string Format(double value);
  static std::string Format(std::int64_t value) { return std::to_string(value); }
  static std::string Format(int value) { return std::to_string(value); }

  // A decimal number with optional sign, fraction and exponent and surrounding ASCII blanks.
  static std::optional<double> ParseNumber(std::string_view text);
  // A decimal 32-bit integer with an optional sign and surrounding ASCII blanks.
  static std::optional<int> ParseInt(std::string_view text);
  // ParseInt, or 0 when the text is no integer.
  static int IntOrZero(std::string_view text) { return ParseInt(text).value_or(0); }
};

}  // namespace mapeditor
