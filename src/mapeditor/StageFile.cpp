/*
 * Reads a stage's table into rows plus an index by position key and a list of figures. Column
 * positions are looked up once from the keys line, then each data row is parsed through them.
 * Reading is all or nothing: the first bad row is logged and yields no StageFile, so a caller
 * never gets part of a stage.
 */
#include "mapeditor/StageFile.h"

#include <exception>
#include <string_view>
#include <unordered_set>

#include "data/DataConfig.h"
#include "engine/log/Log.h"
#include "mapeditor/ConfigTable.h"
#include "mapeditor/NumberText.h"
#include "mapeditor/PositionKey.h"

namespace mapeditor {
namespace {

// Column positions of the keys line; -1 for a missing column.
struct StageColumns {
  int id = -1, x = -1, y = -1, blockID = -1, blockGroup = -1, blockState = -1, blockHP = -1,
      plantID = -1, lock = -1, plus = -1, plusItem = -1, xIndex = -1, yIndex = -1, boxID = -1;
};

int ColumnIn(const data::DataConfig::Texts& keys, std::string_view key) {
  for (std::size_t k = 0; k < keys.size(); ++k)
    if (keys[k] == key) return static_cast<int>(k);
  return -1;
}

StageColumns ColumnsOf(const data::DataConfig::Texts& keys) {
  StageColumns c;
  c.id = ColumnIn(keys, "ID");
  c.x = ColumnIn(keys, "X");
  c.y = ColumnIn(keys, "Y");
  c.blockID = ColumnIn(keys, "BlockID");
  c.blockGroup = ColumnIn(keys, "BlockGroup");
  c.blockState = ColumnIn(keys, "BlockState");
  c.blockHP = ColumnIn(keys, "BlockHP");
  c.plantID = ColumnIn(keys, "PlantID");
  c.lock = ColumnIn(keys, "Lock");
  c.plus = ColumnIn(keys, "Plus");
  c.plusItem = ColumnIn(keys, "PlusItem");
  c.xIndex = ColumnIn(keys, "XIndex");
  c.yIndex = ColumnIn(keys, "YIndex");
  c.boxID = ColumnIn(keys, "BoxID");
  return c;
}

// The first key the keys line holds twice, or nothing.
std::optional<std::string> RepeatedKey(const data::DataConfig::Texts& keys) {
  // The set holds views into the strings of keys, which outlive it, so no key is copied.
  std::unordered_set<std::string_view> seen;
  for (const std::string& key : keys) {
    if (key.empty()) continue;  // a keys line ended by a comma
    if (!seen.insert(key).second) return key;
  }
  return std::nullopt;
}

}  // namespace

std::optional<StageFile> StageFile::Read(data::DataConfigSource& source, int stageID,
                                         const ConfigTable& items) {
  const std::string fileName = FileName(stageID);
  data::DataConfig config;
  try {
    config = data::DataConfig::CreateDataConfig(fileName, source);
  } catch (const std::exception& e) {
    engine::Log::Error("读取配置文件失败 = " + fileName + " (" + e.what() + ")");
    return std::nullopt;
  }
  // Missing, or not decodable (logged): an empty grid saved over it would wipe the stage.
  if (!config.IsLoaded()) return std::nullopt;

  StageFile file;
  const std::int64_t count = config.GetCount();
  file.rows_.reserve(static_cast<std::size_t>(count));
  StageColumns columns;
  // Each failure names the file and the line (data rows start on line 6).
  const auto refuse = [&](std::int64_t i, const std::string& why) {
    engine::Log::Error("stage file " + fileName + ", line " + std::to_string(i + 6) + ": " + why);
  };
  // A loaded table without data rows skips the key checks and gives an empty StageFile, which is
  // not the same as the nullopt of a failed read.
  if (count > 0) {
    if (const std::optional<std::string> key = RepeatedKey(config.keys())) {
      engine::Log::Error("stage file " + fileName + ": the key " + *key + " names two columns");
      return std::nullopt;
    }
    columns = ColumnsOf(config.keys());
  }
  for (std::int64_t i = 0; i < count; ++i) {
    const auto cell = [&](int column) -> std::optional<std::string_view> {
      if (column < 0) return std::nullopt;
      return config.CellText(i, static_cast<std::size_t>(column));
    };
    std::string missing;
    // Notes only the first column that fails, so the eight reads below can run in sequence with
    // one check after them. A missing column and a text that is no integer count alike: with "1.5"
    // as PlantID and "x" as BlockHP, the message names PlantID.
    const auto integer = [&](int column, std::string_view name, int& out) {
      const std::optional<std::string_view> text = cell(column);
      const std::optional<int> value = text ? NumberText::ParseInt(*text) : std::nullopt;
      if (!value) {
        if (missing.empty()) missing = std::string(name);
        return;
      }
      out = *value;
    };
    Row row;
    integer(columns.id, "ID", row.index);
    integer(columns.xIndex, "XIndex", row.xIndex);
    integer(columns.yIndex, "YIndex", row.yIndex);
    integer(columns.plantID, "PlantID", row.plantID);
    integer(columns.blockID, "BlockID", row.blockID);
    integer(columns.blockGroup, "BlockGroup", row.blockGroup);
    integer(columns.blockHP, "BlockHP", row.blockHP);
    integer(columns.blockState, "BlockState", row.blockState);
    if (!missing.empty()) {
      refuse(i, "no integer " + missing);
      return std::nullopt;
    }
    // cell() returns nothing for a missing column, so this check has to come before the two
    // dereferences below.
    if (columns.x < 0 || columns.y < 0) {
      refuse(i, columns.x < 0 ? "no X" : "no Y");
      return std::nullopt;
    }
    row.x = *cell(columns.x);
    row.y = *cell(columns.y);
    // The key joins the texts unparsed: "-15.08" and "2.97" give "-15.08_2.97", while "2.970"
    // would give a different key for the same position.
    row.key = PositionKey::FromTexts(row.x, row.y);
    // BoxID is lenient: without the column the default stays, and a text that is no integer reads
    // as 0. Lock may lack its column too, but a Lock text that is no integer refuses the file.
    if (const auto box = cell(columns.boxID)) row.boxID = NumberText::IntOrZero(*box);
    if (const auto lock = cell(columns.lock)) {
      row.lock = NumberText::ParseInt(*lock);
      if (!row.lock) {
        refuse(i, "no integer Lock");
        return std::nullopt;
      }
    }
    if (const auto plus = cell(columns.plus)) row.plus = std::string(*plus);
    if (const auto plusItem = cell(columns.plusItem)) row.plusItem = std::string(*plusItem);
    // rows_.size() is the index this row gets, because it is appended at the end of this same
    // pass. A repeated key is not inserted and refuses the file, since a position must lead to a
    // single row.
    if (!file.byKey_.emplace(row.key, file.rows_.size()).second) {
      refuse(i, "a second row with the position " + row.key);
      return std::nullopt;
    }
    // A row whose plant is 0 or absent from items adds no figure but is still kept as a row. This
    // must run before the move below, which takes the key out of row.
    if (row.plantID > 0 && items.Contains(row.plantID))
      file.figures_.push_back({row.key, row.plantID, row.boxID});
    file.rows_.push_back(std::move(row));
  }
  return file;
}

// The index stores row numbers rather than pointers, so it stays right while rows_ grows. The
// returned pointer leads into rows_ and is valid only as long as this StageFile keeps them.
const StageFile::Row* StageFile::Find(const std::string& key) const {
  const auto it = byKey_.find(key);
  return it == byKey_.end() ? nullptr : &rows_[it->second];
}

// Scans the rows in file order, so if two share the index pair, the earlier one is returned; Read
// only rejects repeated position keys.
const StageFile::Row* StageFile::FindByIndex(int i, int j) const {
  for (const Row& row : rows_)
    if (row.xIndex == i && row.yIndex == j) return &row;
  return nullptr;
}

}  // namespace mapeditor
