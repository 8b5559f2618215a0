#pragma once

#include <string>
#include <vector>

namespace data {

enum class ExcelTableCellType : int { None = 0, TextField = 1, Label = 2, Popup = 3 };

// One cell of an ExcelTable; rows and columns count from 1.
struct ExcelTableCell {
  int RowIndex = 0;
  int ColumnIndex = 0;
  std::string Value;
  std::vector<std::string> ValueSelected;
  int width = 50;
  ExcelTableCellType Type = ExcelTableCellType::TextField;
};

}  // namespace data
