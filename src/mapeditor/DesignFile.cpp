/*
 * Parses a comma-separated grid of integers all or nothing: one bad cell logs its line and cell
 * number and discards the whole file. Rows may differ in length, and MapSize derives one even side
 * length from them.
 */
#include "mapeditor/DesignFile.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "mapeditor/NumberText.h"
#include "mapeditor/TextLines.h"

namespace mapeditor {

std::optional<DesignFile> DesignFile::Read(const std::filesystem::path& path) {
  const std::optional<std::vector<std::string>> lines = TextLines::Read(path);
  if (!lines) return std::nullopt;
  DesignFile design;
  design.cells_.reserve(lines->size());
  for (std::size_t r = 0; r < lines->size(); ++r) {
    const std::string_view line = (*lines)[r];
    std::vector<int>& row = design.cells_.emplace_back();
    std::size_t start = 0;
    // Each pass takes one cell up to the next comma or the line's end, so "1,,2" gives 1, 0, 2 and
    // an empty line still gives one cell, 0.
    for (;;) {
      const std::size_t comma = line.find(',', start);
      const std::string_view cell = line.substr(
          start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
      const std::optional<int> value =
          cell.find_first_not_of(" \t") == std::string_view::npos ? 0 : NumberText::ParseInt(cell);
      if (!value) {
        engine::Log::Error("读取配置文件失败 = " + path.string() + " (line " +
                           std::to_string(r + 1) + ", cell " + std::to_string(row.size() + 1) +
                           ": " + std::string(cell) + " is no integer)");
        return std::nullopt;
      }
      row.push_back(*value);
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
  return design;
}

// Seven lines whose second has 9 cells give max(7, 9) = 9, rounded up to 10; no lines give 0.
int DesignFile::MapSize() const {
  const std::size_t width =
      cells_.size() > 1 ? cells_[1].size() : (cells_.empty() ? 0 : cells_[0].size());
  const int size = static_cast<int>(std::max(cells_.size(), width));
  return size + size % 2;
}

}  // namespace mapeditor
