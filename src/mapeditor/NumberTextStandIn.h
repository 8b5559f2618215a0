#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace mapeditor {

// Plain decimal text with at most seven significant digits and no trailing zeros.
inline std::string NumberText(double value) {
  if (value == 0 || !std::isfinite(value)) return "0";
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
  const int decimals = magnitude >= 7 ? 0 : 7 - magnitude;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

}  // namespace mapeditor
