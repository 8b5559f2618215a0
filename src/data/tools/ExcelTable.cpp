/*
 * Keeps a sheet as nested ordered maps that hold just the cells created so far, next to an extent
 * that grows with them. SetValue is the one place here that creates cells; GetValue falls back on
 * it, while GetCell and the type setters touch only what exists.
 */
#include "data/tools/ExcelTable.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace data {

ExcelTableCell& ExcelTable::SetValue(int row, int column, const std::string& value) {
  // Creates row and cell when missing; an existing cell keeps its type, width and selectable
  // values.
  ExcelTableCell& cell = cells[row][column];
  cell.RowIndex = row;
  cell.ColumnIndex = column;
  cell.Value = value;
  CorrectSize(row, column);
  return cell;
}

const std::string& ExcelTable::GetValue(int row, int column) {
  if (ExcelTableCell* cell = GetCell(row, column)) return cell->Value;
  // Reading can thus widen the table: GetValue(5, 1) on a 2 by 2 table makes it 5 by 2.
  return SetValue(row, column, "").Value;
}

ExcelTableCell* ExcelTable::GetCell(int row, int column) {
  return const_cast<ExcelTableCell*>(std::as_const(*this).GetCell(row, column));
}

const ExcelTableCell* ExcelTable::GetCell(int row, int column) const {
  // Uses find, because operator[] would insert an empty row.
  const auto r = cells.find(row);
  if (r == cells.end()) return nullptr;
  const auto c = r->second.find(column);
  return c == r->second.end() ? nullptr : &c->second;
}

void ExcelTable::CorrectSize(int row, int column) {
  NumberOfRows = std::max(NumberOfRows, row);
  NumberOfColumns = std::max(NumberOfColumns, column);
}

void ExcelTable::SetCellTypeRow(int rowIndex, ExcelTableCellType type) {
  const auto r = cells.find(rowIndex);
  if (r == cells.end()) return;
  for (auto& [column, cell] : r->second) cell.Type = type;
}

void ExcelTable::SetCellTypeColumn(int columnIndex, ExcelTableCellType type,
                                   const std::optional<std::vector<std::string>>& values) {
  for (auto& [row, columns] : cells) {
    const auto c = columns.find(columnIndex);
    if (c == columns.end()) continue;
    c->second.Type = type;
    // Without `values` the old choices stay; an empty list clears them.
    if (values) c->second.ValueSelected = *values;
  }
}

void ExcelTable::ShowLog() const {
  std::string text;
  for (int row = 1; row <= NumberOfRows; ++row) {
    int columns = NumberOfColumns;
    if (Sparse()) {
      const auto cellsOfRow = cells.find(row);
      // The map is ordered, so its last entry has the highest column. This avoids walking millions
      // of missing cells.
      columns = cellsOfRow == cells.end() || cellsOfRow->second.empty()
                    ? 0
                    : cellsOfRow->second.rbegin()->first;
    }
    for (int column = 1; column <= columns; ++column) {
      const ExcelTableCell* cell = GetCell(row, column);
      if (cell != nullptr) text += cell->Value;
      // Added for a missing cell too, so later values keep their position in the line.
      text += ' ';
    }
    text += '\n';
  }
  engine::Log::Info(text);
}

}  // namespace data
