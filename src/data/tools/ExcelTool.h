#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace data {

// Rows of plain texts to and from the first sheet of an xlsx workbook. Failures are logged as
// errors with the reason, never thrown.
class ExcelTool {
 public:
  using Rows = std::vector<std::vector<std::string>>;

  // The rows of the first sheet, each from column 1 to its last cell, without the rows whose
  // cells are all empty after trimming. On failure: the rows read so far.
  static Rows Read(const std::filesystem::path& path);
  // A new one-sheet workbook with rows[r][c] in cell (r + 1, c + 1); false on failure.
  static bool Write(const std::filesystem::path& path, const Rows& xlsList);
};

}  // namespace data
