/*
 * Appends sheets to a workbook and logs them; a later AddTable may invalidate references returned
 * earlier.
 */
#include "data/tools/Excel.h"

namespace data {

ExcelTable& Excel::AddTable(const std::string& name) {
  ExcelTable& table = Tables.emplace_back();
  table.TableName = name;
  return table;
}

void Excel::ShowLog() const {
  for (const ExcelTable& table : Tables) table.ShowLog();
}

}  // namespace data
