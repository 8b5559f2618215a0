/*
 * Builds position keys from numbers or ready texts and splits them back into numbers.
 */
#include "mapeditor/PositionKey.h"

#include "mapeditor/NumberText.h"

namespace mapeditor {

std::string PositionKey::Make(double x, double y) {
  return FromTexts(NumberText::Format(x), NumberText::Format(y));
}

// The texts are not normalized, so "1.0" and "1" give different keys for the same position; rows
// match only when their texts are equal.
std::string PositionKey::FromTexts(std::string_view x, std::string_view y) {
  std::string key;
  key.reserve(x.size() + 1 + y.size());
  key.append(x);
  key += '_';
  key.append(y);
  return key;
}

std::optional<std::pair<double, double>> PositionKey::Parse(std::string_view key) {
  const std::size_t mark = key.find('_');
  // A second '_' is refused, so "1_2_3" gives nothing.
  if (mark == std::string_view::npos || key.find('_', mark + 1) != std::string_view::npos)
    return std::nullopt;
  const std::optional<double> x = NumberText::ParseNumber(key.substr(0, mark));
  const std::optional<double> y = NumberText::ParseNumber(key.substr(mark + 1));
  if (!x || !y) return std::nullopt;
  return std::pair{*x, *y};
}

}  // namespace mapeditor
