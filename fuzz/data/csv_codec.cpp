// CSV reading and line parsing: any bytes parse or fail cleanly, and written rows read back.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/CSVTool.h"
#include "engine/core/Utf8.h"
#include "engine/log/Log.h"
#include "QuietLog.h"

namespace {

using data::CSVTool;

void Check(bool ok) {
  if (!ok) std::abort();
}

// Cells separated by NUL bytes in the input.
CSVTool::Row SplitCells(std::string_view input) {
  CSVTool::Row cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t nul = input.find('\0', start);
    cells.emplace_back(input.substr(start, nul - start));
    if (nul == std::string_view::npos) return cells;
    start = nul + 1;
  }
}

void ParseAnything(std::string_view input, const std::uint8_t* data, std::size_t size) {
  try {
    const CSVTool::Row row = CSVTool::ParseLine(input);
    Check(!row.empty());
  } catch (const std::runtime_error&) {
  }
  for (data::TextEncoding e :
       {data::TextEncoding::Utf8, data::TextEncoding::Gb2312, data::TextEncoding::Utf16LE}) {
    try {
      CSVTool::ReadBytes({data, size}, e);
    } catch (const std::runtime_error&) {
    }
  }
}

// GetCSVFormatLine then ParseLine gives the cells back, unless a cell without a comma begins
// with a quote mark (such a cell is written unchanged and reads as a quoted field).
void LineRoundTrip(const CSVTool::Row& cells) {
  for (const std::string& cell : cells) {
    if (cell.find(',') == std::string::npos && !cell.empty() && cell.front() == '"') return;
  }
  std::string line = CSVTool::GetCSVFormatLine(cells);
  Check(line.ends_with("\r\n"));
  line.resize(line.size() - 2);
  Check(CSVTool::ParseLine(line) == cells);
}

// A written row reads back through the file reader when its text is valid UTF-8 without a
// leading mark, no cell holds CR LF and the row is not a single empty cell (a blank line).
void TableRoundTrip(const CSVTool::Row& cells) {
  const CSVTool::Table table{cells};
  const std::string text = CSVTool::GetCSVString(table);
  if (cells.size() == 1 && cells[0].empty()) return;
  if (engine::Utf8::ValidPrefix(text) != text.size()) return;
  if (text.starts_with("\xEF\xBB\xBF")) return;
  for (const std::string& cell : cells) {
    if (cell.find("\r\n") != std::string::npos) return;
    if (cell.find(',') == std::string::npos && !cell.empty() && cell.front() == '"') return;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  Check(CSVTool::ReadBytes({bytes, text.size()}, data::TextEncoding::Utf8) == table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietLogOnce();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ParseAnything(input, data, size);
  const CSVTool::Row cells = SplitCells(input);
  LineRoundTrip(cells);
  TableRoundTrip(cells);
  return 0;
}
