// The editor's table store: loading the config tables once, lookups, the stage table.
#include <gtest/gtest.h>

#include <filesystem>

#include "TableFolder.h"
#include "EngineFixture.h"
#include "LogCapture.h"
#include "data/DataConfigFileSource.h"
#include "engine/scene/GameObject.h"
#include "resources/ResourcesManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "mapeditor/EditorConfigSource.h"
#include "mapeditor/MapEditorComponents.h"
#include "mapeditor/MapEditorDataManger.h"

namespace mapeditor {
namespace {

// Tests that use the manager write their tables before they create it, because both its creation
// and a new config source read the files at once. A table written later is seen only through an
// explicit read, or when the stage table is first asked for.
class MapEditorDataMangerTest : public testsupport::EngineFixture {
 protected:
  // Created in Local mode, the tables come from the working directory's data folder; later
  // reads (the stage table) from the test's folder whatever the working directory.
  MapEditorDataManger& Manager() {
    testsupport::WorkingDirectory cwd(tables_.root());
    MapEditorDataManger& manager = MapEditorDataManger::GetInstance(engine());
    // Setting a source loads the five tables again, so the rows a test sees come from its own
    // folder through an explicit root, no longer through the working directory.
    manager.UseConfigSource(std::make_unique<data::DataConfigFileSource>(tables_.root()));
    return manager;
  }

  testsupport::TableFolder tables_;
};

TEST_F(MapEditorDataMangerTest, GetInstanceMakesOneSurvivingObjectThatLoadsTheFiveTables) {
  tables_.StandardTables();
  MapEditorDataManger* first = &Manager();
  EXPECT_EQ(first->gameObject().name(), "MapEditorDataManger");
  EXPECT_EQ(&MapEditorDataManger::GetInstance(engine()), first);
  EXPECT_EQ(first->GetBlockDatas().size(), 4u);
  EXPECT_EQ(first->GetBasecampGroups().size(), 3u);
  EXPECT_EQ(first->GetPlantDatas().size(), 4u);
  EXPECT_EQ(first->GetPlantTypes().size(), 3u);
  EXPECT_EQ(first->GetChestDrops().size(), 2u);

  // The next scene builds nothing, so a manager tied to the old scene would be gone after the
  // change. The same pointer and an object not marked as destroyed show that it outlives its
  // scene.
  engine().scenes().RegisterBuilder("Next", [](engine::Engine&) {});
  ASSERT_TRUE(engine().scenes().LoadSceneNow("Next"));
  Frame();
  EXPECT_EQ(&MapEditorDataManger::GetInstance(engine()), first);
  EXPECT_FALSE(first->gameObject().destroyed());
}

TEST_F(MapEditorDataMangerTest, RegisteredByName) {
  RegisterMapEditorComponents(engine().registry());
  const engine::ComponentRegistry::Type* type = engine().registry().Find("MapEditorDataManger");
  ASSERT_NE(type, nullptr);
  // The cast proves that the name leads to this very type, not just that something is registered
  // under it.
  EXPECT_NE(dynamic_cast<MapEditorDataManger*>(type->create().get()), nullptr);
}

TEST_F(MapEditorDataMangerTest, GetInstanceTakesTheComponentOfTheLoadedScene) {
  tables_.StandardTables();
  // AddComponent loads the tables at once, so the working directory must already be the test's
  // folder when it runs.
  testsupport::WorkingDirectory cwd(tables_.root());
  auto object = engine::GameObject::Create(engine(), "editor data");
  auto& placed = object->AddComponent<MapEditorDataManger>();
  EXPECT_EQ(placed.GetBlockDatas().size(), 4u);  // loaded when added
  // GetInstance has to adopt the placed component; a second object would hold its own copy of the
  // tables.
  EXPECT_EQ(&MapEditorDataManger::GetInstance(engine()), &placed);
}

TEST_F(MapEditorDataMangerTest, LookupsByIdInFileOrderWithTheItemFallBack) {
  tables_.StandardTables();
  MapEditorDataManger& m = Manager();

  const ConfigRow* grass = m.GetBlockInfo(300000);
  ASSERT_NE(grass, nullptr);
  EXPECT_EQ(grass->Get("State2"), "Assets/Arts/map/grass_2.png");
  // The cell is decimal text: 4369 is 0x1111, one bit set in each of four hex digits.
  EXPECT_EQ(grass->GetInt("BitEdge"), 4369);
  EXPECT_EQ(grass->Get("Name"), "草地");
  EXPECT_EQ(m.GetBlockInfo(1), nullptr);
  ASSERT_NE(m.GetBaseCampGroupInfo(500), nullptr);
  EXPECT_EQ(m.GetBaseCampGroupInfo(500)->Get("Name"), "付费");
  EXPECT_EQ(m.GetPlantTypeInfo(130401)->Get("Name"), "宝箱");
  EXPECT_EQ(m.GetChestDropInfo(1)->Get("Drops"), "120011|120100");

  // Rows and their cells keep the file's order.
  std::vector<int> ids;
  for (const auto& [id, row] : m.GetPlantDatas()) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int>{120011, 120100, 130501, 139300}));
  EXPECT_EQ(m.GetPlantDatas().Find(120100)->cells().front().first, "ID");
  EXPECT_EQ(m.GetPlantDatas().Find(120100)->cells().back().first, "Must_Drop");

  EXPECT_TRUE(m.IsContainsPlant(120100));
  EXPECT_FALSE(m.IsContainsPlant(777));
  EXPECT_EQ(m.GetPlantInfo(120100)->Get("Volume"), "2|1");
  // An id without a row gives the table's first row, 120011, instead of null as the other lookups
  // do. Callers that must tell a real hit from this fallback have to ask IsContainsPlant first.
  EXPECT_EQ(m.GetPlantInfo(777)->Get("ID"), "120011");
}

TEST_F(MapEditorDataMangerTest, RepeatedIdsAreLoggedAndRowsWithoutIntegerIdSkipped) {
  tables_.StandardTables();
  MapEditorDataManger& m = Manager();
  // The manager loaded its tables before this rewrite, so the new rows reach only the table that
  // is passed to ReadConfig below.
  tables_.Table("30_blocks.CSV", "ID,Name",
                "300000,first\n"
                "x1,no id\n"
                ",empty id\n"
                "300000,second\n"
                "300001,other\n");
  testsupport::LogCapture log;
  ConfigTable blocks;
  blocks.Add(1, ConfigRow());  // emptied first
  m.ReadConfig("30_blocks.CSV", blocks);
  // Five data rows leave two. "x1" and the empty id are dropped without an error, the second
  // 300000 is dropped with one, and the first row of a repeated id keeps its values.
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks.Find(300000)->Get("Name"), "first");
  // Skipped rows take no place in the order, so 300001, fifth in the file, is at index 1.
  EXPECT_EQ(blocks.rows()[1].first, 300001);
  const std::vector<std::string> errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "配置文件中有重复的key=300000  30_blocks.CSV");
}

TEST_F(MapEditorDataMangerTest, AMissingTableLeavesItsMapEmptyAndTheOthersLoad) {
  tables_.StandardTables();
  MapEditorDataManger& m = Manager();
  EXPECT_EQ(m.GetChestDrops().size(), 2u);

  // Another folder, without the chest table.
  testsupport::TableFolder other;
  other.StandardTables();
  std::filesystem::remove(other.root() / "Assets/Data/19_item_chest.CSV");
  other.Table("30_blocks.CSV", "ID,Name", "1,only\n");
  testsupport::LogCapture log;
  m.UseConfigSource(std::make_unique<data::DataConfigFileSource>(other.root()));
  // The manager held two chest rows before the switch. An empty table shows that a failed load
  // drops the old rows instead of leaving those of another folder in use.
  EXPECT_TRUE(m.GetChestDrops().empty());
  // One row instead of four proves that the new folder was read. The missing chest file costs a
  // single error and does not stop the other tables.
  EXPECT_EQ(m.GetBlockDatas().size(), 1u);
  EXPECT_EQ(m.GetPlantDatas().size(), 4u);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("19_item_chest.CSV"), std::string::npos);
}

TEST_F(MapEditorDataMangerTest, StageTableIsReadWhenFirstAskedAndAgainAfterCleaning) {
  tables_.StandardTables();
  tables_.Table("20_stages.CSV", "ID,TempName,Size",
                "200000,main,20\n200001,one,10\n200002,two,12\n");
  MapEditorDataManger& m = Manager();
  // Zero means that no stage table has been read. The first GetStageInfo reads it and moves
  // lastStageID to 200002, the id of the last row.
  EXPECT_EQ(m.lastStageID, 0);
  EXPECT_EQ(m.GetStageInfo(200001)->Get("TempName"), "one");
  EXPECT_EQ(m.lastStageID, 200002);
  EXPECT_EQ(m.GetStageInfo(200003), nullptr);

  tables_.Table("20_stages.CSV", "ID,TempName,Size",
                "200000,main,20\n200001,one,10\n200002,two,12\n200003,three,10\n");
  EXPECT_EQ(m.GetStageInfo(200003), nullptr);  // the table is held
  // Whoever rewrites the stage file must clean the held rows, or new stages such as 200003 stay
  // invisible; the next lookup then reads the file again and updates lastStageID too.
  m.CleanStageDatas();
  EXPECT_EQ(m.GetStageInfo(200003)->Get("TempName"), "three");
  EXPECT_EQ(m.lastStageID, 200003);
}

TEST_F(MapEditorDataMangerTest, AKeysLineEndedByACommaAddsNoColumn) {
  tables_.StandardTables();
  // The last comma leaves an empty third name in the header. It makes no column, so the empty
  // third value in the row has nowhere to go and two cells remain.
  tables_.Table("20_stages.CSV", "ID,TempName,", "200001,one,\n");
  const ConfigRow* row = Manager().GetStageInfo(200001);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->cells().size(), 2u);
  EXPECT_EQ(row->cells().back().first, "TempName");
}

}  // namespace
}  // namespace mapeditor

namespace mapeditor {
namespace {

// Outside Local mode the editor still reads the data folder's tables, which its saves rewrite;
// only a table the folder lacks comes from the data pack.
TEST_F(MapEditorDataMangerTest, TablesOfTheDataFolderWinOverThePackInEveryMode) {
  tables_.StandardTables();
  // The mode is static and so shared by everything in the process; any mode but Local serves here
  // to show that the folder is still read.
  resources::ResourcesManager::m_LoadResourcesMode = host::ResourceMode::Internet;
  testsupport::WorkingDirectory cwd(tables_.root());
  EditorConfigSource source(engine());
  const std::optional<data::DataConfigSource::Table> table = source.Load("30_blocks.CSV");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->assetName, "Assets/Data/30_blocks.CSV");
  testsupport::LogCapture log;
  // A table found nowhere gives an empty optional and a log line with the full asset name, not an
  // exception.
  EXPECT_FALSE(source.Load("none.CSV"));
  EXPECT_TRUE(log.Contains("读取配置文件失败 = Assets/Data/none.CSV"));
}

}  // namespace
}  // namespace mapeditor
