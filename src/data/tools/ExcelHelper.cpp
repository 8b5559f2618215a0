/*
 * Moves workbooks between xlsx files and tables held in memory. Loading feeds each sheet's cells
 * into a table through SetValue, which grows the extent, and then fills the gaps. Saving writes to
 * a temporary file first and renames it over the target only when the writer has closed it without
 * error. Tables count rows and columns from 1 and the writer from 0, so the shift is made where
 * cells are written.
 */
#include "data/tools/ExcelHelper.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <stdexcept>
#include <system_error>

#include "data/tools/XlsxReader.h"

namespace data {
namespace {

std::runtime_error ExcelWriteError(const std::string& what, lxw_error error) {
  return std::runtime_error(what + ": " + lxw_strerror(error));
}

// Writes the workbook to `file`; the writer's object is freed on every path.
void ExcelWriteWorkbook(const Excel& xls, const std::filesystem::path& file) {
  lxw_workbook* workbook = workbook_new(file.c_str());
  if (workbook == nullptr) throw std::runtime_error("can't create workbook " + file.string());
  for (const ExcelTable& table : xls.Tables) {
    // Checked separately because adding a sheet reports failure only as null, without a reason. A
    // null after a valid name is therefore reported as lack of memory.
    lxw_error nameError = workbook_validate_sheet_name(workbook, table.TableName.c_str());
    lxw_worksheet* sheet =
        nameError == LXW_NO_ERROR ? workbook_add_worksheet(workbook, table.TableName.c_str())
                                  : nullptr;
    if (sheet == nullptr) {
      // Closing frees the workbook but also writes the file, so the removal has to come after it.
      workbook_close(workbook);
      std::filesystem::remove(file);
      throw ExcelWriteError("sheet name \"" + table.TableName + "\"",
                            nameError == LXW_NO_ERROR ? LXW_ERROR_MEMORY_MALLOC_FAILED : nameError);
    }
    for (const auto& [row, columns] : table.cells) {
      for (const auto& [column, cell] : columns) {
        // The shift to 0-based unsigned indexes needs row and column to be at least 1. Cells
        // outside the extent are left out, and so are empty ones.
        if (row < 1 || column < 1 || row > table.NumberOfRows || column > table.NumberOfColumns ||
            cell.Value.empty()) {
          continue;
        }
        const lxw_error error = worksheet_write_string(
            sheet, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(column - 1),
            cell.Value.c_str(), nullptr);
        if (error != LXW_NO_ERROR) {
          workbook_close(workbook);
          std::filesystem::remove(file);
          throw ExcelWriteError("cell (" + std::to_string(row) + ", " + std::to_string(column) + ")",
                                error);
        }
      }
    }
  }
  const lxw_error error = workbook_close(workbook);
  if (error != LXW_NO_ERROR) {
    // A failed removal must not hide the writer's error, which is the one thrown.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    throw ExcelWriteError(file.string(), error);
  }
}

}  // namespace

Excel ExcelHelper::LoadExcel(const std::filesystem::path& path) {
  const XlsxReader reader(path);
  Excel xls;
  for (std::size_t i = 0; i < reader.Sheets().size(); ++i) {
    // This reference holds only until the next AddTable, which may move the tables as the vector
    // grows; the callback below uses it within this round.
    ExcelTable& table = xls.AddTable(reader.Sheets()[i].name);
    reader.ReadSheet(i, [&table](int row, const XlsxReader::RowCells& cells) {
      for (const auto& [column, text] : cells) table.SetValue(row, column, text);
    });
    // Every cell of the extent is made, unless the extent is too large for that (one stray cell
    // far out): such a sheet keeps the cells it has, and GetValue makes the others as asked.
    if (table.Sparse()) continue;
    // GetValue is called for its side effect of creating missing cells. With cells only at (1, 1)
    // and (2, 3) the extent is 2 by 3, and the other four are made empty.
    for (int row = 1; row <= table.NumberOfRows; ++row) {
      for (int column = 1; column <= table.NumberOfColumns; ++column) table.GetValue(row, column);
    }
  }
  return xls;
}

Excel ExcelHelper::CreateExcel() {
  Excel xls;
  xls.AddTable("sheet");
  return xls;
}

Excel ExcelHelper::CreateExcel(const std::filesystem::path& path) {
  Excel xls = CreateExcel();
  SaveExcel(xls, path);
  return xls;
}

void ExcelHelper::SaveExcel(const Excel& xls, const std::filesystem::path& path) {
  // Written beside the target and renamed over it once complete.
  std::filesystem::path temporary = path;
  // Appended to the file name, so the file lies in the target's folder and the rename stays within
  // one file system. The process id keeps two processes saving the same path apart.
  temporary += ".tmp" + std::to_string(::getpid());
  ExcelWriteWorkbook(xls, temporary);
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    // Copied first, since the removal below reuses `error`.
    const std::string reason = error.message();
    std::filesystem::remove(temporary, error);
    throw std::runtime_error(path.string() + ": " + reason);
  }
}

}  // namespace data
