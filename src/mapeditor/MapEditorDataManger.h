#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "data/DataConfigSource.h"
#include "engine/scene/Component.h"
#include "mapeditor/ConfigTable.h"

namespace engine {
class Engine;
}

namespace mapeditor {

class StageFile;

// The editor's config tables, loaded once for the whole run and looked up by ID: block kinds,
// groups, items, item types, chest drops, and the stage table when first asked for. A component
// singleton on the object "MapEditorDataManger", kept across scene loads. Tables come from the
// data folder when it holds them, else from the data pack (EditorConfigSource).
class MapEditorDataManger : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "MapEditorDataManger";

  // The main map; editable stages are numbered from the next ID upward.
  static constexpr int DEF_ID_STAGE_MAIN = 200000;
  static constexpr int kChestType = 130401;
  static constexpr int kBoxType = 139215;
  static constexpr int kHiddenType = 130000;  // never offered in the editor's lists
  static constexpr int kFallbackItem = 120011;
  static constexpr int kDesignBlock = 300000;  // the kind the design import paints

  // The component of the loaded scenes, else a new object carrying it.
  static MapEditorDataManger& GetInstance(engine::Engine& engine);

  // Fills `map` from the config table `fileName`: every row with an integer "ID" not seen
  // before, in file order. A repeated ID keeps the first row and is logged. False (logged, `map`
  // empty) when the table is missing or does not decode.
  bool ReadConfig(std::string_view fileName, ConfigTable& map);

  const ConfigTable& GetBlockDatas() const { return mBlockDatas; }
  const ConfigTable& GetBasecampGroups() const { return mBasecampGroups; }
  const ConfigTable& GetPlantDatas() const { return mPlantDatas; }
  const ConfigTable& GetPlantTypes() const { return mPlantTypes; }
  const ConfigTable& GetChestDrops() const { return mChestDrops; }

  // Rows by ID, or null when the table lacks the ID.
  const ConfigRow* GetBlockInfo(int blockID) const { return mBlockDatas.Find(blockID); }
  const ConfigRow* GetBaseCampGroupInfo(int lockID) const { return mBasecampGroups.Find(lockID); }
  const ConfigRow* GetPlantTypeInfo(int typeID) const { return mPlantTypes.Find(typeID); }
  const ConfigRow* GetChestDropInfo(int dropID) const { return mChestDrops.Find(dropID); }
  // The item's row, or that of item 120011 when the table has no such item.
  const ConfigRow* GetPlantInfo(int plantID) const;
  bool IsContainsPlant(int plantID) const { return mPlantDatas.Contains(plantID); }

  // The stage table, read from "20_stages.CSV" when not held; reading it sets lastStageID.
  const ConfigTable& GetStageDatas();
  // The stage's row, or null.
  const ConfigRow* GetStageInfo(int stageID) { return GetStageDatas().Find(stageID); }
  // Whether the stage table held now was read: one that did not read is empty, and a save must
  // not write it back over the stages it lists.
  bool IsStageTableRead();
  // Forgets the stage table, so the next GetStageDatas reads the file again.
  void CleanStageDatas() { mStageDatas.reset(); }

  // The stage file "stages/{stageID}.CSV" through the same source as the tables; nothing when
  // it can't be read or is malformed (logged).
  std::optional<StageFile> ReadStageFile(int stageID);

  // Reads the tables through `source` from now on (tools and tests point it at a folder) and
  // loads them again.
  void UseConfigSource(std::unique_ptr<data::DataConfigSource> source);

  // The ID of the stage table's last row, set whenever the table is read; 0 before.
  int lastStageID = 0;

 protected:
  void Awake() override;

 private:
  void LoadTables();

  std::unique_ptr<data::DataConfigSource> source_;
  ConfigTable mBlockDatas;
  ConfigTable mBasecampGroups;
  ConfigTable mPlantDatas;
  ConfigTable mPlantTypes;
  ConfigTable mChestDrops;
  std::optional<ConfigTable> mStageDatas;
  bool stageTableRead_ = false;
};

}  // namespace mapeditor
