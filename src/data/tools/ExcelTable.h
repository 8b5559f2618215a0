#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/tools/ExcelTableCell.h"

namespace data {

// One sheet of a workbook: cells by row, then column, both from 1, and the extent in use.
class ExcelTable {
 public:
  // Most cells an extent may span for every one of them to be made.
  static constexpr long long kMaxDenseCells = 1LL << 22;

  std::string TableName;
  int NumberOfRows = 0;
  int NumberOfColumns = 0;
  std::map<int, std::map<int, ExcelTableCell>> cells;

  // Sets or creates the cell and widens the extent to include it.
  ExcelTableCell& SetValue(int row, int column, const std::string& value);
  // The cell's text; a missing cell is first created empty.
  const std::string& GetValue(int row, int column);
  ExcelTableCell* GetCell(int row, int column);
  const ExcelTableCell* GetCell(int row, int column) const;
  void CorrectSize(int row, int column);
  // Types of the cells that exist in the row or column.
  void SetCellTypeRow(int rowIndex, ExcelTableCellType type);
  void SetCellTypeColumn(int columnIndex, ExcelTableCellType type,
                         const std::optional<std::vector<std::string>>& values = std::nullopt);
  // Whether the extent spans more than kMaxDenseCells: such a table holds only the cells set.
  bool Sparse() const {
    return static_cast<long long>(NumberOfRows) * NumberOfColumns > kMaxDenseCells;
  }
  // Every value followed by a space, every row ended by "\n", as one log line; the rows of a
  // sparse table end at their last cell.
  void ShowLog() const;
};

}  // namespace data
