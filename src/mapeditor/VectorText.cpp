/*
 * Reads vectors from table cells, cutting lists at ';' and vectors at '|' and leaving the numbers
 * to NumberText. Read and ParseList both go through Parse and differ in how they treat a text it
 * refuses.
 */
#include "mapeditor/VectorText.h"

#include "mapeditor/NumberText.h"

namespace mapeditor {

std::optional<engine::Vector3> VectorText::Parse(std::string_view text) {
  float parts[3];
  std::size_t count = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = text.find('|', start);
    const std::string_view piece =
        text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    const std::optional<double> value = NumberText::ParseNumber(piece);
    // The count is tested before the write, so a fourth number, as in "1|2|3|4", ends here instead
    // of running past `parts`.
    if (!value || count == 3) return std::nullopt;
    parts[count++] = static_cast<float>(*value);
    // Must come before the step to the next piece: npos + 1 wraps to 0 and the loop would start
    // over.
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  if (count != 3) return std::nullopt;
  return engine::Vector3(parts[0], parts[1], parts[2]);
}

// The result does not tell a refused text from "0|0|0"; Parse does.
engine::Vector3 VectorText::Read(std::string_view text) {
  return Parse(text).value_or(engine::Vector3{});
}

std::vector<engine::Vector3> VectorText::ParseList(std::string_view text) {
  std::vector<engine::Vector3> points;
  std::size_t start = 0;
  for (;;) {
    const std::size_t semicolon = text.find(';', start);
    const std::string_view entry = text.substr(
        start, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - start);
    // Skipped entries leave no gap: "1|2|3;x;4|5|6" gives two vectors, so an index in the result
    // need not be the entry's place in the text.
    if (const std::optional<engine::Vector3> point = Parse(entry)) points.push_back(*point);
    if (semicolon == std::string_view::npos) break;
    start = semicolon + 1;
  }
  return points;
}

}  // namespace mapeditor
