/*
 * Decodes one config table into a single text and answers lookups from offsets into it.
 * CreateDataConfig runs LoadConfig, which fills mText, and Parse then cuts that text once into
 * pieces (mCells) and rows that span them (mDataMap). Lookups by index, ID or column value find a
 * row and read it through CellAt, which turns a piece back into a view; the pair lists and triples
 * copy from there. mText must stay unchanged after Parse, because the pieces are only positions in
 * it.
 */
#include "data/DataConfig.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>

#include "engine/log/Log.h"

namespace data {
namespace {

// n commas give n + 1 cells, so "a,,b" gives "a", "" and "b", and an empty line gives one empty
// cell.
DataConfig::Texts SplitCells(std::string_view line) {
  DataConfig::Texts cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      cells.emplace_back(line.substr(start));
      return cells;
    }
    cells.emplace_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

// Calls `line` with each line of `text`, ended by CR, LF or CR LF; a break at the very end adds
// no empty line. The next CR and the next LF are each searched for once with memchr and kept
// until passed, so the text is scanned about twice in all.
template <class Line>
void ForEachLine(std::string_view text, Line&& line) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const char* cr = nullptr;  // the next CR at or after p, or end; null before the first search
  const char* lf = nullptr;
  const auto next = [&](const char*& at, char c) {
    // A mark that p has not passed is still the nearest one. A character that no longer occurs
    // leaves its mark at `end`, so it is not searched for again on every line.
    if (at != nullptr && at >= p) return;
    const void* found = std::memchr(p, c, static_cast<std::size_t>(end - p));
    at = found != nullptr ? static_cast<const char*>(found) : end;
  };
  while (p < end) {
    next(cr, '\r');
    next(lf, '\n');
    const char* stop = std::min(cr, lf);
    line(std::string_view(p, static_cast<std::size_t>(stop - p)));
    if (stop == end) return;
    // CR LF is skipped as one break. Otherwise "a\r\nb" would give an empty line between "a" and
    // "b", and the line numbers Parse relies on would shift.
    p = stop + (*stop == '\r' && stop + 1 < end && stop[1] == '\n' ? 2 : 1);
  }
}

// Decimal 32-bit integer with an optional sign and surrounding ASCII white space.
std::optional<std::int32_t> ParseId(std::string_view cell) {
  const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!cell.empty() && isSpace(cell.front())) cell.remove_prefix(1);
  while (!cell.empty() && isSpace(cell.back())) cell.remove_suffix(1);
  bool negative = false;
  if (!cell.empty() && (cell.front() == '+' || cell.front() == '-')) {
    negative = cell.front() == '-';
    cell.remove_prefix(1);
  }
  if (cell.empty()) return std::nullopt;
  // One above the largest value, so that the digits of -2147483648 get through the loop. Stopping
  // past this limit also keeps value * 10 far inside 64 bits, however long the cell is.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t value = 0;
  for (char c : cell) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > kLimit) return std::nullopt;
  }
  if (negative) value = -value;
  // Refuses +2147483648, which the loop lets through; the negated value passes and fits.
  if (value >= kLimit) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

const std::string& TextAt(const DataConfig::Texts& row, std::size_t column) {
  // Static, so the returned reference stays valid after the call.
  static const std::string empty;
  return column < row.size() ? row[column] : empty;
}

}  // namespace

DataConfig DataConfig::CreateDataConfig(std::string_view fileName, DataConfigSource& source) {
  DataConfig config;
  config.mLoaded = config.LoadConfig(fileName, source);
  return config;
}

bool DataConfig::LoadConfig(std::string_view configName, DataConfigSource& source) {
  if (configName.empty()) return false;
  // Stored before loading, since the messages of Parse and of later lookups name the table.
  mConfigName = configName;
  const std::optional<DataConfigSource::Table> table = source.Load(configName);
  if (!table) return false;
  try {
    mText = TextCodec::Decode(table->bytes, table->encoding);
  } catch (const std::exception& e) {
    engine::Log::Error("读取配置文件失败 = " + table->assetName + " (" + e.what() + ")");
    return false;
  }
  // Pieces keep 32-bit offsets, which would wrap in a longer text. Clearing mText leaves the
  // refused table empty.
  if (mText.size() > std::numeric_limits<std::uint32_t>::max()) {
    engine::Log::Error("读取配置文件失败 = " + table->assetName + " (too large)");
    mText.clear();
    return false;
  }
  Parse();
  return true;
}

void DataConfig::Parse() {
  const std::string_view text = mText;
  std::size_t lineCount = 0;
  ForEachLine(text, [&](std::string_view line) {
    const std::size_t index = lineCount++;
    if (index == 3) mDataKeys = SplitCells(line);
    if (index == 4) mDataTypes = SplitCells(line);
    if (index < 5) return;
    // Starts at the current end of mCells; the loop below appends this row's cells there without a
    // gap and counts them. An empty line still becomes a row with one empty cell.
    Row row{static_cast<std::uint32_t>(mCells.size()), 0};
    const char* p = line.data();
    const char* const end = p + line.size();
    for (;;) {
      const void* comma = std::memchr(p, ',', static_cast<std::size_t>(end - p));
      const char* stop = comma != nullptr ? static_cast<const char*>(comma) : end;
      mCells.push_back({static_cast<std::uint32_t>(p - text.data()),
                        static_cast<std::uint32_t>(stop - p)});
      ++row.count;
      if (comma == nullptr) break;
      p = stop + 1;
    }
    mDataMap.push_back(row);
    if (index == 5) {
      // Rows are alike: the first one tells about how many the text holds. Never more cells
      // than bytes: each cell but the last of a line takes a comma.
      const std::size_t bytesPerRow = line.size() + 1;
      // p stands at the last cell of the first row, so this estimates from the text left, plus an
      // eighth. With 20 bytes per row and 1600 bytes left, that is 80 * 9 / 8 + 1 = 91 rows. A low
      // guess only costs a later reallocation.
      const std::size_t rows = (text.size() - static_cast<std::size_t>(p - text.data())) /
                                   bytesPerRow * 9 / 8 + 1;
      mDataMap.reserve(rows);
      mCells.reserve(rows * row.count);
    }
  });
  // Short tables are logged but still count as loaded, with no rows; under four lines both
  // messages appear.
  if (lineCount < 4) engine::Log::Error("配置表中没有有效内容 " + mConfigName);
  if (lineCount < 5) engine::Log::Error("配置表中没有有效内容" + mConfigName);
}

std::int64_t DataConfig::GetCount() const {
  return static_cast<std::int64_t>(mDataMap.size());
}

DataConfig::Texts DataConfig::GetFullDataByIndex(std::int64_t index) const {
  if (index < 0 || index >= GetCount()) return IndexMiss(index);
  return PairList(mDataMap[static_cast<std::size_t>(index)]);
}

// The view points into mText, so it must not outlive the table or be kept across a move or
// assignment of it.
std::string_view DataConfig::CellText(std::int64_t index, std::size_t column) const {
  if (index < 0 || index >= GetCount()) return {};
  return CellAt(mDataMap[static_cast<std::size_t>(index)], column);
}

// The first matching row wins. Rows too short for the column read as "", so searching for "" finds
// them too. A miss has three entries, while a pair list has an even number.
DataConfig::Texts DataConfig::GetFullDataByColumnName(std::string_view colName,
                                                      std::string_view colValue) const {
  const std::int64_t column = ColumnOf(colName);
  if (column >= 0) {
    for (const Row& row : mDataMap) {
      if (CellAt(row, static_cast<std::size_t>(column)) == colValue) return PairList(row);
    }
  }
  return {"", "",
          "未找到数据 " + mConfigName + ", " + std::string(colName) + ", " + std::string(colValue)};
}

DataConfig::Texts DataConfig::GetDataByIndex(std::int64_t index, std::string_view colName) const {
  if (index < 0 || index >= GetCount()) return IndexMiss(index);
  return Cell(mDataMap[static_cast<std::size_t>(index)], colName);
}

// Scans the rows and parses each first cell on every call; the first match wins. IDs compare as
// numbers, so "007" and " +7" both match 7.
DataConfig::Texts DataConfig::GetDataByID(std::int64_t ID, std::string_view colName) const {
  for (const Row& row : mDataMap) {
    const std::optional<std::int32_t> id = ParseId(CellAt(row, 0));
    if (id && *id == ID) return Cell(row, colName);
  }
  return {"", "", "未找到数据 " + mConfigName + ", " + std::to_string(ID)};
}

std::int64_t DataConfig::ColumnOf(std::string_view colName) const {
  for (std::size_t k = 0; k < mDataKeys.size(); ++k) {
    if (mDataKeys[k] == colName) return static_cast<std::int64_t>(k);
  }
  return -1;
}

std::string_view DataConfig::CellAt(const Row& row, std::size_t column) const {
  // mCells is shared by all rows, so without this check a short row would read cells of the next
  // one.
  if (column >= row.count) return {};
  const Piece& piece = mCells[row.first + column];
  return std::string_view(mText).substr(piece.begin, piece.size);
}

DataConfig::Texts DataConfig::PairList(const Row& row) const {
  Texts pairs;
  pairs.reserve(mDataKeys.size() * 2);
  // Driven by the keys: cells beyond the last key are left out, and missing ones become "".
  for (std::size_t k = 0; k < mDataKeys.size(); ++k) {
    pairs.push_back(mDataKeys[k]);
    pairs.emplace_back(CellAt(row, k));
  }
  return pairs;
}

DataConfig::Texts DataConfig::Cell(const Row& row, std::string_view colName) const {
  const std::int64_t column = ColumnOf(colName);
  if (column < 0) return {"", "", ""};
  const auto k = static_cast<std::size_t>(column);
  return {std::string(CellAt(row, k)), TextAt(mDataTypes, k), ""};
}

DataConfig::Texts DataConfig::IndexMiss(std::int64_t index) const {
  return {"", "", "索引超出数组范围 " + mConfigName + ", " + std::to_string(index)};
}

}  // namespace data
