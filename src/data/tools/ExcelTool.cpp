/*
 * Moves plain text rows between memory and an xlsx workbook. Reading lets XlsxReader call back row
 * by row and collects the cells into zero-based vectors. Writing fills the first table of a new
 * workbook and saves it at the end. Both turn exceptions into a logged error.
 */
#include "data/tools/ExcelTool.h"

#include <exception>

#include "data/UnicodeText.h"
#include "data/tools/ExcelHelper.h"
#include "data/tools/XlsxReader.h"
#include "engine/log/Log.h"

namespace data {

ExcelTool::Rows ExcelTool::Read(const std::filesystem::path& path) {
  // Declared outside the try, so rows collected before an exception are still returned.
  Rows rows;
  try {
    const XlsxReader reader(path);
    reader.ReadSheet(0, [&rows](int, const XlsxReader::RowCells& cells) {
      bool blank = true;
      for (const auto& [column, text] : cells) blank = blank && UnicodeText::Trim(text).empty();
      if (blank) return;
      std::vector<std::string>& row = rows.emplace_back();
      for (const auto& [column, text] : cells) {
        // Columns count from 1 and may leave gaps: a cell in column 4 after one in column 2 grows
        // the row to 4, leaving index 2 empty.
        if (static_cast<std::size_t>(column) > row.size()) row.resize(column);
        row[column - 1] = text;
      }
    });
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Read xlsx Failed!! ") + e.what());
  }
  return rows;
}

bool ExcelTool::Write(const std::filesystem::path& path, const Rows& xlsList) {
  try {
    Excel xls = ExcelHelper::CreateExcel();
    ExcelTable& table = xls.Tables.front();
    for (std::size_t r = 0; r < xlsList.size(); ++r) {
      for (std::size_t c = 0; c < xlsList[r].size(); ++c) {
        table.SetValue(static_cast<int>(r + 1), static_cast<int>(c + 1), xlsList[r][c]);
      }
    }
    ExcelHelper::SaveExcel(xls, path);
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Write xlsx Failed!! ") + e.what());
    return false;
  }
}

}  // namespace data
