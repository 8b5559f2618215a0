#include "data/DataConfig.h"

#include <exception>
#include <limits>
#include <optional>

#include "engine/log/Log.h"

namespace data {
namespace {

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

// Lines ended by CR, LF or CR LF; a break at the very end adds no empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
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
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t value = 0;
  for (char c : cell) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > kLimit) return std::nullopt;
  }
  if (negative) value = -value;
  if (value >= kLimit) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

const std::string& CellAt(const DataConfig::Texts& row, std::size_t column) {
  static const std::string empty;
  return column < row.size() ? row[column] : empty;
}

}  // namespace

DataConfig DataConfig::CreateDataConfig(std::string_view fileName, DataConfigSource& source) {
  DataConfig config;
  config.LoadConfig(fileName, source);
  return config;
}

bool DataConfig::LoadConfig(std::string_view configName, DataConfigSource& source) {
  if (configName.empty()) return false;
  mConfigName = configName;
  const std::optional<DataConfigSource::Table> table = source.Load(configName);
  if (!table) return false;
  std::string text;
  try {
    text = TextCodec::Decode(table->bytes, table->encoding);
  } catch (const std::exception& e) {
    engine::Log::Error("读取配置文件失败 = " + table->assetName + " (" + e.what() + ")");
    return false;
  }
  Parse(text);
  return true;
}

void DataConfig::Parse(std::string_view text) {
  const std::vector<std::string_view> lines = SplitLines(text);
  if (lines.size() < 4) {
    engine::Log::Error("配置表中没有有效内容 " + mConfigName);
  } else {
    mDataKeys = SplitCells(lines[3]);
  }
  if (lines.size() < 5) {
    engine::Log::Error("配置表中没有有效内容" + mConfigName);
  } else {
    mDataTypes = SplitCells(lines[4]);
  }
  for (std::size_t i = 5; i < lines.size(); ++i) mDataMap.push_back(SplitCells(lines[i]));
}

std::int64_t DataConfig::GetCount() const {
  return static_cast<std::int64_t>(mDataMap.size());
}

DataConfig::Texts DataConfig::GetFullDataByIndex(std::int64_t index) const {
  if (index < 0 || index >= GetCount()) return IndexMiss(index);
  return PairList(mDataMap[static_cast<std::size_t>(index)]);
}

DataConfig::Texts DataConfig::GetFullDataByColumnName(std::string_view colName,
                                                      std::string_view colValue) const {
  const std::int64_t column = ColumnOf(colName);
  if (column >= 0) {
    for (const Texts& row : mDataMap) {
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

DataConfig::Texts DataConfig::GetDataByID(std::int64_t ID, std::string_view colName) const {
  for (const Texts& row : mDataMap) {
    const std::optional<std::int32_t> id = ParseId(row.front());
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

DataConfig::Texts DataConfig::PairList(const Texts& row) const {
  Texts pairs;
  pairs.reserve(mDataKeys.size() * 2);
  for (std::size_t k = 0; k < mDataKeys.size(); ++k) {
    pairs.push_back(mDataKeys[k]);
    pairs.push_back(CellAt(row, k));
  }
  return pairs;
}

DataConfig::Texts DataConfig::Cell(const Texts& row, std::string_view colName) const {
  const std::int64_t column = ColumnOf(colName);
  if (column < 0) return {"", "", ""};
  const auto k = static_cast<std::size_t>(column);
  return {CellAt(row, k), CellAt(mDataTypes, k), ""};
}

DataConfig::Texts DataConfig::IndexMiss(std::int64_t index) const {
  return {"", "", "索引超出数组范围 " + mConfigName + ", " + std::to_string(index)};
}

}  // namespace data
