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
  // empty and not IsLoaded(). Failures of the file system throw std::system_error.
  static DataConfig CreateDataConfig(std::string_view fileName, DataConfigSource& source);

  // Whether the table was read and decoded: an empty table that did not load must not be taken
  // for an empty file (writing it back would wipe the file).
  bool IsLoaded() const { return mLoaded; }

  std::int64_t GetCount() const;
  Texts GetFullDataByIndex(std::int64_t index) const;
  Texts GetFullDataByColumnName(std::string_view colName, std::string_view colValue) const;
  Texts GetDataByIndex(std::int64_t index, std::string_view colName) const;
  Texts GetDataByID(std::int64_t ID, std::string_view colName) const;
  // Without copies, for readers of large tables: the column keys, and the cell of data row
  // `index` in `column` as a view into the table ("" past the row's end or out of range).
  const Texts& keys() const { return mDataKeys; }
  std::string_view CellText(std::int64_t index, std::size_t column) const;

 private:
  bool LoadConfig(std::string_view configName, DataConfigSource& source);
  // Cuts mText into lines and cells.
  void Parse();
  // Position of the first key equal to `colName`, or -1.
  std::int64_t ColumnOf(std::string_view colName) const;
  Texts IndexMiss(std::int64_t index) const;

  // A cell of a data row: a piece of mText. Offsets rather than views, so that copies and moves
  // of the table stay valid.
  struct Piece {
    std::uint32_t begin = 0;
    std::uint32_t size = 0;
  };
  // A data row: its cells are mCells[first, first + count).
  struct Row {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };

  std::string_view CellAt(const Row& row, std::size_t column) const;
  Texts PairList(const Row& row) const;
  Texts Cell(const Row& row, std::string_view colName) const;

  std::string mConfigName;
  bool mLoaded = false;
  Texts mDataKeys;
  Texts mDataTypes;
  std::string mText;  // the decoded table, which the data rows point into
  std::vector<Piece> mCells;
  std::vector<Row> mDataMap;
};

}  // namespace data
