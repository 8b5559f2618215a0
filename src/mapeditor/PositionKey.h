#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace mapeditor {

// The key that names a block or figure by its position: the x and y number texts joined by '_'
// ("-15.08_2.97"). A stage file row carries its position as the two texts X and Y.
class PositionKey {
 public:
  // The key of a position, with the number text form of stage files.
  static std::string Make(double x, double y);
  // The key of a stage file row: its X and Y texts as they stand.
  static std::string FromTexts(std::string_view x, std::string_view y);
  // The x and y of a key: it splits at '_' into exactly two decimal numbers.
  static std::optional<std::pair<double, double>> Parse(std::string_view key);
};

}  // namespace mapeditor
