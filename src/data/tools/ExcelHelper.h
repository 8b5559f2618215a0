#pragma once

#include <filesystem>

#include "data/tools/Excel.h"

namespace data {

// Reads and writes xlsx workbooks as plain texts. Failures throw std::runtime_error with the
// reason; a failed save leaves an existing file at the path unchanged.
class ExcelHelper {
 public:
  // One table per sheet, in sheet order, every cell of the used extent set ("" when empty);
  // a sparse table keeps only the cells the sheet has (ExcelTable::Sparse).
  static Excel LoadExcel(const std::filesystem::path& path);
  // A workbook of one empty sheet named "sheet"; with a path, saved there at once.
  static Excel CreateExcel();
  static Excel CreateExcel(const std::filesystem::path& path);
  // A new file: one sheet per table, named by TableName, its cells from (1, 1) to the extent.
  static void SaveExcel(const Excel& xls, const std::filesystem::path& path);
};

}  // namespace data
