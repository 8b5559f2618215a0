#pragma once

#include <string>
#include <vector>

#include "data/tools/ExcelTable.h"

namespace data {

// A workbook: one table per sheet, in sheet order.
class Excel {
 public:
  std::vector<ExcelTable> Tables;

  ExcelTable& AddTable(const std::string& name);
  void ShowLog() const;
};

}  // namespace data
