/*
 * Reads typed values out of rows of text cells, giving a fallback instead of an error for a
 * missing column or a malformed number, and fills piece numbers into path formats. Int goes
 * through ToInt, so both accept the same texts.
 */
#include "mapeditor/EditorTables.h"

#include <charconv>

namespace mapeditor {

const EditorTables::Row* EditorTables::Block(engine::Engine& /*engine*/, int /*blockID*/) {
  return nullptr;
}
const EditorTables::Row* EditorTables::Plant(engine::Engine& /*engine*/, int /*plantID*/) {
  return nullptr;
}
const EditorTables::Row* EditorTables::PlantType(engine::Engine& /*engine*/, int /*typeID*/) {
  return nullptr;
}
const EditorTables::Row* EditorTables::ChestDrop(engine::Engine& /*engine*/, int /*dropID*/) {
  return nullptr;
}

std::string EditorTables::Cell(const Row& row, std::string_view column) {
  const auto it = row.find(column);
  return it == row.end() ? std::string() : it->second;
}

int EditorTables::Int(const Row& row, std::string_view column, int fallback) {
  const auto it = row.find(column);
  return it == row.end() ? fallback : ToInt(it->second, fallback);
}

// The parse must succeed and also stop at the end of the text: "12" gives 12, while "12a", " 12",
// "+12", "" and numbers beyond int give the fallback.
int EditorTables::ToInt(std::string_view text, int fallback) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : fallback;
}

bool EditorTables::Has(const Row& row, std::string_view column) { return row.contains(column); }

std::vector<engine::Vector3> EditorTables::Vectors(std::string_view /*text*/) { return {}; }

std::string EditorTables::FormatPiece(std::string_view format, int piece) {
  std::string text(format);
  const std::string number = std::to_string(piece);
  // The search resumes behind the inserted number, so the output is not scanned again; "a{0}_{0}"
  // with piece 3 becomes "a3_3".
  for (std::size_t at = text.find("{0}"); at != std::string::npos;
       at = text.find("{0}", at + number.size()))
    text.replace(at, 3, number);
  return text;
}

}  // namespace mapeditor
