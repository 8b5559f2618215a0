/*
 * Reads config tables through one replaceable source into tables keyed by ID. Five tables are
 * loaded when the component awakes or the source is replaced, while the stage table waits for its
 * first use and is held until it is cleaned. ReadConfig does the work for both, and stage files go
 * through the same source.
 */
#include "mapeditor/MapEditorDataManger.h"

#include <exception>
#include <string>

#include "data/DataConfig.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentSingleton.h"
#include "mapeditor/EditorConfigSource.h"
#include "mapeditor/StageFile.h"

namespace mapeditor {
namespace {

// A row's cells from the table's pair list (key, value, key, value, ...). Empty keys at the end
// of the keys line (a line ended by a comma) name no column and are left out, so that writing
// the row back adds no cell.
ConfigRow RowOfPairs(const data::DataConfig::Texts& pairs) {
  // Trimming stops at the last named column: keys "ID", "", "HP", "" give a count of 4, cut to 3,
  // and the empty key in the middle stays.
  std::size_t count = pairs.size() / 2;
  while (count > 0 && pairs[2 * (count - 1)].empty()) --count;
  std::vector<ConfigRow::Cell> cells;
  cells.reserve(count);
  for (std::size_t k = 0; k < count; ++k) cells.emplace_back(pairs[2 * k], pairs[2 * k + 1]);
  return ConfigRow(std::move(cells));
}

}  // namespace

MapEditorDataManger& MapEditorDataManger::GetInstance(engine::Engine& engine) {
  return engine::ComponentSingleton<MapEditorDataManger>::Get(engine);
}

// A source set before this runs is kept.
void MapEditorDataManger::Awake() {
  if (!source_) source_ = std::make_unique<EditorConfigSource>(engine());
  LoadTables();
}

void MapEditorDataManger::UseConfigSource(std::unique_ptr<data::DataConfigSource> source) {
  source_ = std::move(source);
  CleanStageDatas();
  LoadTables();
}

void MapEditorDataManger::LoadTables() {
  ReadConfig("30_blocks.CSV", mBlockDatas);
  ReadConfig("8_basecamp_groups.CSV", mBasecampGroups);
  ReadConfig("12_item.CSV", mPlantDatas);
  ReadConfig("13_item_type.CSV", mPlantTypes);
  ReadConfig("19_item_chest.CSV", mChestDrops);
}

// The table is cleared first, so a failed read leaves it empty instead of holding old rows.
bool MapEditorDataManger::ReadConfig(std::string_view fileName, ConfigTable& map) {
  map.Clear();
  data::DataConfig config;
  try {
    config = data::DataConfig::CreateDataConfig(fileName, *source_);
  } catch (const std::exception& e) {
    engine::Log::Error("读取配置文件失败 = " + std::string(fileName) + " (" + e.what() + ")");
    return false;
  }
  if (!config.IsLoaded()) return false;
  const std::int64_t count = config.GetCount();
  for (std::int64_t i = 0; i < count; ++i) {
    ConfigRow row = RowOfPairs(config.GetFullDataByIndex(i));
    // A row whose ID is not an integer is skipped without a log entry.
    const std::optional<int> id = row.GetInt("ID");
    if (!id) continue;
    if (map.Contains(*id)) {
      engine::Log::Error("配置文件中有重复的key=" + std::to_string(*id) + "  " +
                         std::string(fileName));
      continue;
    }
    map.Add(*id, std::move(row));
  }
  return true;
}

// Still null when the table lacks the fallback item too, so callers must test the result.
const ConfigRow* MapEditorDataManger::GetPlantInfo(int plantID) const {
  const ConfigRow* row = mPlantDatas.Find(plantID);
  return row != nullptr ? row : mPlantDatas.Find(kFallbackItem);
}

// The table is created before it is read, so a failed read is held as an empty table and not
// retried until CleanStageDatas. That call also ends the life of the returned reference.
const ConfigTable& MapEditorDataManger::GetStageDatas() {
  if (!mStageDatas) {
    mStageDatas.emplace();
    stageTableRead_ = ReadConfig("20_stages.CSV", *mStageDatas);
    lastStageID = mStageDatas->empty() ? 0 : mStageDatas->rows().back().first;
  }
  return *mStageDatas;
}

bool MapEditorDataManger::IsStageTableRead() {
  // The flag is set by the read, so the table has to be fetched before the flag is returned.
  GetStageDatas();
  return stageTableRead_;
}

std::optional<StageFile> MapEditorDataManger::ReadStageFile(int stageID) {
  return StageFile::Read(*source_, stageID, mPlantDatas);
}

}  // namespace mapeditor
