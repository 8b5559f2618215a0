#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataConfigSource.h"

namespace data {

// One config table: three free lines, a line of column keys, a line of column types, then data
// rows. Every line is split at every comma (no quoting) and cells stay text. Lookups never
// fail; they answer either a pair list (key 0, value 0, key 1, value 1, ...) or a triple
// (value, type, message) whose message is non-empty on a miss.
//
// Chosen where the format leaves it open: cells missing from a row shorter than the keys line
// read as "" (also its type when the types line is short), and a first cell that is not a
// decimal 32-bit integer never matches an ID.
class DataConfig {
 public:
  using Texts = std::vector<std::string>;

  // A new table loaded from `source`. It is returned also when loading failed (logged), then
  // empty. Failures of the file system throw std::system_error.
  static DataConfig CreateDataConfig(std::string_view fileName, DataConfigSource& source);

  std::int64_t GetCount() const;
  Texts GetFullDataByIndex(std::int64_t index) const;
  Texts GetFullDataByColumnName(std::string_view colName, std::string_view colValue) const;
  Texts GetDataByIndex(std::int64_t index, std::string_view colName) const;
  Texts GetDataByID(std::int64_t ID, std::string_view colName) const;

 private:
  bool LoadConfig(std::string_view configName, DataConfigSource& source);
  void Parse(std::string_view text);
  // Position of the first key equal to `colName`, or -1.
  std::int64_t ColumnOf(std::string_view colName) const;
  Texts PairList(const Texts& row) const;
  Texts Cell(const Texts& row, std::string_view colName) const;
  Texts IndexMiss(std::int64_t index) const;

  std::string mConfigName;
  Texts mDataKeys;
  Texts mDataTypes;
  std::vector<Texts> mDataMap;
};

}  // namespace data
