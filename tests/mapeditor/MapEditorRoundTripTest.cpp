// Stages of the example project through the real editor, driven by taps on the panel, the map
// and keys: what it saves and how it loads stages back.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "PanelFixture.h"
#include "mapeditor/ConfigTable.h"
#include "mapeditor/MapEditorBlock.h"

namespace mapeditortest {
namespace {

using engine::KeyCode;

class MapEditorRoundTripTest : public PanelFixture {
 protected:
  MapEditorRoundTripTest() {
    // The example project's own tables and stages, in place of the fixture's.
    data_ = project_ / "client/Assets/Data";
    fs::remove_all(data_);
    fs::copy((fs::path(VELHOST_TEST_DATA_DIR) / "../../../examples/editor/client/Assets/Data")
                 .lexically_normal(),
             data_, fs::copy_options::recursive);
    store().UseConfigSource(std::make_unique<data::DataConfigFileSource>(project_ / "client"));
    OpenEditor();
  }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Stage(int id) { return Read(data_ / "stages" / (std::to_string(id) + ".CSV")); }
  // The stage table's data rows, as written.
  std::vector<std::string> TableRows() {
    std::vector<std::string> rows;
    std::istringstream in(Read(data_ / "20_stages.CSV"));
    std::string line;
    for (int n = 0; std::getline(in, line); ++n)
      if (n >= 5) rows.push_back(line);
    return rows;
  }
  void OpenStage(int position) {
    Tap("btn_list");
    Tap("objCenter/centerScrollView/centerGrid/stage_" + std::to_string(100000 + position));
  }
  // The save dialog, its stage ID typed over, then save (and overwrite when asked).
  void SaveAs(int id) {
    Tap("btn_save1");
    TypeInto("objSave/inputStageID", std::to_string(id));
    Tap("objSave/btn_save2");
    if (Part("objConfirm")->activeSelf()) Tap("objConfirm/btn_save3");
  }
  mapeditor::MapEditorDataManger& store() {
    return mapeditor::MapEditorDataManger::GetInstance(engine());
  }

  fs::path data_;  // the data folder, also the configuration folder "dev01"
};

TEST_F(MapEditorRoundTripTest, AStageSavedUnchangedKeepsItsFileByteForByte) {
  const std::string before = Stage(200001);
  OpenStage(1);
  EXPECT_EQ(ui->currentStageID, 200001);
  EXPECT_EQ(Part("labelStageName")->GetComponent<uikit::UILabel>()->text, "200001-第一关");
  SaveAs(200001);
  EXPECT_FALSE(Part("objSave")->activeSelf());
  EXPECT_EQ(Stage(200001), before);
  // Figures and lines hidden, a quick save: still every PlantID and BoxID.
  Chord({KeyCode::LeftControl, KeyCode::LeftAlt, KeyCode::J});
  EXPECT_FALSE(map->objPlantRoot->activeSelf());
  Chord({KeyCode::LeftControl, KeyCode::L});
  EXPECT_EQ(Stage(200001), before);
}

// A load keeps the block objects of the cells the grid had before: nothing of the stage before,
// nor of what was painted on it, may stay with them.
TEST_F(MapEditorRoundTripTest, StagesLoadedOneAfterAnotherKeepNothingOfTheOnesBefore) {
  const std::string first = Stage(200001);
  const std::string second = Stage(200002);
  OpenStage(2);
  OpenStage(1);
  // Painted over with every brush, then loaded again without a save.
  Tap("brushType_1");
  Tap("win_block/blockScrollView/blockGrid/block_300000");
  for (int k = 0; k < 6; ++k) TapCell(k, k);
  std::vector<std::string> rowless;  // cells the stage file has no row for
  for (const auto& [key, ref] : map->mBlocks)
    if (ref && ref->index == 0) rowless.push_back(key);
  ASSERT_GE(rowless.size(), 6u);
  rowless.resize(6);
  for (const std::string& key : rowless) {
    mapeditor::MapEditorBlock* block = map->FindBlock(key);
    map->BrushBlockID(key, 300000);
    map->BrushBlockState(key, mapeditor::BlockState::Death);
    map->BrushBlockHP(key, 7);
    map->BrushBlockGroup(key, 500);
    map->BrushBlockLock(key, 3);
    map->BrushBlockPlus(*block, "5#a", "10001#b");
  }
  OpenStage(1);
  for (const std::string& key : rowless) {
    const mapeditor::MapEditorBlock* block = map->FindBlock(key);
    ASSERT_NE(block, nullptr) << key;
    EXPECT_EQ(block->blockID, 0) << key;
    EXPECT_EQ(block->blockState, mapeditor::BlockState::Active) << key;
    EXPECT_EQ(std::make_tuple(block->blockHP, block->blockGroup, block->blockLock, block->blockEdge),
              std::make_tuple(0, 0, 0, 0))
        << key;
    EXPECT_EQ(block->getPlusCombine(), "") << key;
  }
  SaveAs(200001);
  EXPECT_EQ(Stage(200001), first);
  OpenStage(2);
  SaveAs(200002);
  EXPECT_EQ(Stage(200002), second);
}

TEST_F(MapEditorRoundTripTest, ASaveThatFailsKeepsTheDialogOpenAndTheFilesWhole) {
  testsupport::LogCapture log;
  const std::string stage = Stage(200001);
  const std::string table = Read(data_ / "20_stages.CSV");
  OpenStage(1);
  Tap("btn_save1");
  TypeInto("objSave/inputSavePath", "dev02");  // a configuration folder the project lacks
  TypeInto("objSave/inputStageID", "200001");
  Tap("objSave/btn_save2");
  Tap("objConfirm/btn_save3");
  EXPECT_FALSE(log.Errors().empty());
  EXPECT_TRUE(Part("objSave")->activeSelf());
  EXPECT_FALSE(Part("objConfirm")->activeSelf());
  EXPECT_EQ(Stage(200001), stage);
  EXPECT_EQ(Read(data_ / "20_stages.CSV"), table);
  EXPECT_FALSE(fs::exists(project_ / "DataConfig/dev02"));
}

TEST_F(MapEditorRoundTripTest, ANewStageGetsItsRowAndASecondSaveUpdatesItInPlace) {
  Tap("btn_new");
  Tap("brushType_1");
  Tap("win_block/blockScrollView/blockGrid/block_300000");
  TapCell(4, 4);
  TapCell(4, 5);
  TapCell(5, 5);
  Tap("btn_save1");
  EXPECT_EQ(Part("objSave/inputStageID")->GetComponent<uikit::UIInput>()->value(), "200004");
  Tap("objSave/btn_save2");  // a new stage: no question
  EXPECT_FALSE(Part("objConfirm")->activeSelf());
  std::vector<std::string> rows = TableRows();
  ASSERT_EQ(rows.size(), 5u);
  const std::string& added = rows.back();
  EXPECT_EQ(added.rfind("200004,关卡未命名,1,0,0,10,0,0,0,", 0), 0u) << added;
  EXPECT_NE(added.find(",,,0,-1,3|3|0,-1,"), std::string::npos) << added;
  EXPECT_EQ(std::count(added.begin(), added.end(), ','), 18);
  ASSERT_FALSE(store().GetStageDatas().rows().empty());
  EXPECT_EQ(store().GetStageDatas().rows().back().first, 200004);
  EXPECT_EQ(store().lastStageID, 200004);
  const std::string first = Stage(200004);
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 8);  // head and three blocks
  // The next save of the same ID asks first and updates the row where it stands.
  TapCell(6, 6);
  SaveAs(200004);
  rows = TableRows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows.back().rfind("200004,关卡未命名,", 0), 0u);
  EXPECT_NE(rows.back().find(",4|4|0,"), std::string::npos) << rows.back();
  const std::string second = Stage(200004);
  EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 9);
}

TEST_F(MapEditorRoundTripTest, AStageOfAnEarlierLatticeLandsByRowAndColumn) {
  testsupport::LogCapture log;
  const std::string before = Stage(200003);
  OpenStage(3);
  EXPECT_EQ(ui->currentStageID, 200003);
  EXPECT_TRUE(log.Contains("oldKey="));
  EXPECT_FALSE(map->mOldNewBlock.empty());
  // Saved again, it is written on the current lattice: other positions, the same cells.
  SaveAs(200003);
  const std::string after = Stage(200003);
  EXPECT_NE(after, before);
  EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), std::count(before.begin(), before.end(), '\n'));
  for (const auto& [oldKey, newKey] : map->mOldNewBlock) {
    const std::string x = newKey.substr(0, newKey.find('_'));
    EXPECT_NE(after.find("," + x + ","), std::string::npos) << newKey;
  }
}

TEST_F(MapEditorRoundTripTest, StepsAndTheBatchSaveWalkTheStagesInOrder) {
  testsupport::LogCapture log;
  Chord({KeyCode::LeftControl, KeyCode::K});
  EXPECT_EQ(ui->currentStageID, 200001);
  Chord({KeyCode::LeftControl, KeyCode::J});  // back from the first stays there
  EXPECT_EQ(ui->currentStageID, 200001);
  Chord({KeyCode::LeftControl, KeyCode::K});
  EXPECT_EQ(ui->currentStageID, 200002);
  Chord({KeyCode::LeftControl, KeyCode::LeftAlt, KeyCode::L});
  EXPECT_TRUE(ui->isSavingTime);
  ASSERT_TRUE(FramesUntil([&] { return !ui->isSavingTime; }));
  for (int id : {200001, 200002, 200003})
    EXPECT_TRUE(log.Contains("****** Save stage done : " + std::to_string(id))) << id;
  EXPECT_FALSE(log.Contains("****** Save stage done : 200004"));
  EXPECT_EQ(ui->currentStageID, 200003);
}

}  // namespace
}  // namespace mapeditortest
