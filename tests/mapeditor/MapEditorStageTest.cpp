#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "LogCapture.h"
#include "data/DataConfigFileSource.h"
#include "engine/render/LineRenderer.h"
#include "mapeditor/MapEditorDataManger.h"
#include "mapeditor/MapEditorPlant.h"

namespace mapeditortest {
namespace {

using mapeditor::BlockState;
using mapeditor::MapEditor;
using mapeditor::MapEditorBlock;

class MapEditorStageTest : public EditorFixture {
 protected:
  // A stage row in the current lattice of size `size`, at cell (i, j).
  static std::string Row(int index, int size, int i, int j, const std::string& rest,
                         const std::string& tail = "") {
    const mapeditor::MapLattice lattice;
    const std::string key = lattice.CellKey(size, i, j);
    const std::string x = key.substr(0, key.find('_'));
    const std::string y = key.substr(key.find('_') + 1);
    return std::to_string(index) + "," + x + "," + y + "," + rest + "," + std::to_string(i) + "," +
           std::to_string(j) + "," + tail;
  }
};

TEST_F(MapEditorStageTest, AStageLandsOnTheGridWithItsValuesFiguresAndLimit) {
  WriteStages({StageRow(200001, "first", 12, "-1|2|0;3|4|0;x;5|6|0")});
  WriteStage(200001,
             {Row(7, 12, 0, 0, "301,3,2,9,110001,65535,4,1#a,12000#b", "139001"),
              Row(2, 12, 5, 6, "302,0,1,0,0,0,0,,"), Row(3, 12, 6, 6, "301,0,1,0,999999,0,0,,")});
  MapEditor& editor = StartEditor();
  ASSERT_TRUE(editor.OnLoadStage(200001));
  FramesUntil([&] { return editor.mPlants.size() == 1 && editor.mPlants.begin()->second; });
  EXPECT_EQ(editor.mapSize, 12);
  EXPECT_EQ(editor.mBlocks.size(), 144u);
  EXPECT_EQ(editor.mLines.size(), 13u);
  MapEditorBlock* first = editor.FindBlock(0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->index, 7);
  EXPECT_EQ(first->blockID, 301);
  EXPECT_EQ(first->blockGroup, 3);
  EXPECT_EQ(first->blockState, BlockState::Death);
  EXPECT_EQ(first->blockHP, 9);
  EXPECT_EQ(first->blockLock, 4);
  EXPECT_EQ(first->blockPlus, "1#a");
  EXPECT_EQ(first->blockItemPlus, "12000#b");
  EXPECT_EQ(editor.FindBlock(5, 6)->blockID, 302);
  EXPECT_EQ(editor.FindBlock(5, 5)->blockID, 0);
  // The figure of the row stands on its block, with its box; an item the table lacks places none.
  ASSERT_EQ(editor.mPlants.size(), 1u);
  const auto& [key, plant] = *editor.mPlants.begin();
  EXPECT_EQ(key, first->gameObject().name());
  EXPECT_EQ(plant->plantID, 110001);
  EXPECT_EQ(plant->boxID, 139001);
  EXPECT_EQ(plant->transform().parent(), &editor.objPlantRoot->transform());
  EXPECT_FLOAT_EQ(plant->transform().localPosition().x, first->transform().position().x);
  // The limit: the vectors of MapLimit in order, not closed.
  FramesUntil([&] { return static_cast<bool>(editor.m_LineLimits); });
  ASSERT_TRUE(editor.m_LineLimits);
  EXPECT_EQ(editor.m_LineLimits->positions(),
            (std::vector<engine::Vector3>{{-1, 2, 0}, {3, 4, 0}, {5, 6, 0}}));
  EXPECT_EQ(editor.m_LineLimits->startColor, engine::Color(1, 0, 0, 1));
}

TEST_F(MapEditorStageTest, RowsOfAnEarlierLatticeLandByRowAndColumn) {
  WriteStage(200001,
             {"1,-99.5,1.25,301,0,1,0,110002,0,0,,,2,3,0", "2,-98.5,1.25,302,0,1,0,0,0,0,,,2,3,0"});
  MapEditor& editor = StartEditor();
  testsupport::LogCapture log;
  ASSERT_TRUE(editor.OnLoadStage(200001));
  FramesUntil([&] { return editor.mPlants.size() == 1 && editor.mPlants.begin()->second; });
  MapEditorBlock* block = editor.FindBlock(2, 3);
  ASSERT_NE(block, nullptr);
  // The first row of that row and column wins.
  EXPECT_EQ(block->index, 1);
  EXPECT_EQ(block->blockID, 301);
  const std::string newKey = block->gameObject().name();
  EXPECT_EQ(editor.mOldNewBlock.at("-99.5_1.25"), newKey);
  EXPECT_TRUE(log.Contains("oldKey=-99.5_1.25, newKey=" + newKey));
  ASSERT_EQ(editor.mPlants.size(), 1u);
  EXPECT_EQ(editor.mPlants.begin()->first, newKey);
  EXPECT_EQ(editor.mPlants.begin()->second->plantID, 110002);
  editor.Clean();
  EXPECT_TRUE(editor.mOldNewBlock.empty());
}

TEST_F(MapEditorStageTest, BadStagesLeaveTheGridAsItWas) {
  WriteStages({StageRow(200001, "first", 10), StageRow(200002, "twice", 10),
               StageRow(200003, "huge", 100000)});
  WriteStage(200002,
             {Row(1, 10, 0, 0, "301,0,1,0,0,0,0,,"), Row(2, 10, 0, 0, "302,0,1,0,0,0,0,,")});
  MapEditor& editor = StartEditor();
  MapEditorBlock* painted = editor.FindBlock(4, 4);
  painted->blockID = 305;
  testsupport::LogCapture log;
  EXPECT_FALSE(editor.OnLoadStage(200009));
  EXPECT_TRUE(log.Contains("###### stageId error : 200009"));
  EXPECT_FALSE(editor.OnLoadStage(200002));
  EXPECT_FALSE(editor.OnLoadStage(200003));
  EXPECT_EQ(editor.FindBlock(4, 4), painted);
  EXPECT_EQ(painted->blockID, 305);
  EXPECT_EQ(editor.mBlocks.size(), 100u);
  // The import command checks the stage and reads its file; nothing changes.
  log.Clear();
  editor.OnImportOldStage(200007);
  EXPECT_TRUE(log.Contains("###### stageId error : 200007"));
  editor.OnImportOldStage(200001);
  EXPECT_EQ(editor.FindBlock(4, 4), painted);
}

}  // namespace
}  // namespace mapeditortest

namespace mapeditortest {
namespace {

class MapEditorSaveTest : public EditorFixture {
 protected:
  MapEditorSaveTest() {
    // The configuration folder "dev01" is the data folder under a second name (a link in the
    // project), so it holds the data folder's tables.
    folder01_ = project_ / "DataConfig/dev01";
    EXPECT_TRUE(fs::equivalent(folder01_, project_ / "client/Assets/Data"));
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Paint(MapEditor& editor, int row, int column, int kind) {
    editor.BrushBlockID(editor.FindBlock(row, column)->gameObject().name(), kind);
  }
  fs::path folder01_;
};

TEST_F(MapEditorSaveTest, ASavedStageLoadsAndSavesAgainByteForByte) {
  MapEditor& editor = StartEditor();
  Paint(editor, 0, 0, 301);
  Paint(editor, 0, 1, 301);
  Paint(editor, 1, 1, 305);
  Paint(editor, 6, 7, 302);
  MapEditorBlock& rich = *editor.FindBlock(6, 7);
  rich.blockGroup = 512;
  rich.blockState = BlockState::Death;
  rich.blockHP = 30;
  rich.blockLock = 3;
  rich.SetPlus("5#a|b", "12000#c");
  const std::string key = rich.gameObject().name();
  editor.BrushPlant(key, 110001);
  FramesUntil([&] { return editor.mPlants.contains(key) && editor.mPlants.at(key); });
  editor.plantShowType = 2;
  editor.BrushPlant(key, 139001);
  editor.BrushBlockAB();
  ASSERT_TRUE(editor.OnSave("first", 200005, 2, "dev01"));
  const std::string first = Read(folder01_ / "stages/200005.CSV");
  ASSERT_FALSE(first.empty());
  // Creation order (row by row), indexes from 1, the figure's item and box on its block.
  EXPECT_NE(first.find("\n1,-15.08,2.97,302,"), std::string::npos) << first;
  EXPECT_NE(first.find(",110001,"), std::string::npos);
  EXPECT_NE(first.find(",5#a|b,12000#c,6,7,139001,\n"), std::string::npos) << first;
  EXPECT_EQ(editor.FindBlock(6, 7)->index, 4);

  // Loaded back from the configuration folder and saved again unchanged: the same bytes, and
  // the table's row is updated in place.
  // (A data folder holding the tables and what the save wrote.)
  const fs::path reread = folder_.path() / "reread";
  fs::create_directories(reread);
  fs::copy(project_ / "client/Assets", reread / "Assets", fs::copy_options::recursive);
  fs::copy_file(folder01_ / "20_stages.CSV", reread / "Assets/Data/20_stages.CSV",
                fs::copy_options::overwrite_existing);
  fs::copy_file(folder01_ / "stages/200005.CSV", reread / "Assets/Data/stages/200005.CSV",
                fs::copy_options::overwrite_existing);
  auto& store = mapeditor::MapEditorDataManger::GetInstance(engine());
  store.UseConfigSource(std::make_unique<data::DataConfigFileSource>(reread));
  editor.Clean();
  ASSERT_TRUE(editor.OnLoadStage(200005));
  FramesUntil([&] { return editor.mPlants.size() == 1 && editor.mPlants.begin()->second; });
  EXPECT_EQ(editor.FindBlock(6, 7)->blockHP, 30);
  // Figures hidden: still written.
  editor.SetDebugEdgeShow(true);
  editor.BrushBlockAB();
  ASSERT_TRUE(editor.OnSave("first", 200005, 2, "dev01"));
  EXPECT_EQ(Read(folder01_ / "stages/200005.CSV"), first);
  const std::string table = Read(folder01_ / "20_stages.CSV");
  EXPECT_EQ(table.find("200005,"), table.rfind("200005,")) << table;
  EXPECT_EQ(store.GetStageDatas().rows().back().first, 200005);
  EXPECT_EQ(store.lastStageID, 200005);
}

TEST_F(MapEditorSaveTest, ADesignPaintsItsCellsAndGrowsTheMap) {
  WriteText(project_ / "DataConfig/DataCfg_Output/__design.CSV", "1,0,0\n0,110001,0,0,0\n,,2\n");
  MapEditor& editor = StartEditor();
  testsupport::LogCapture log;
  editor.OnLoadDesign();
  // Three lines, five cells in the second: size 6, smaller than 10, so the map stays.
  EXPECT_TRUE(log.Contains("地图尺寸=6"));
  EXPECT_EQ(editor.mapSize, 10);
  EXPECT_EQ(editor.FindBlock(0, 0)->blockID, 300000);
  EXPECT_EQ(editor.FindBlock(1, 1)->blockID, 300000);
  EXPECT_EQ(editor.FindBlock(2, 2)->blockID, 300000);
  EXPECT_EQ(editor.FindBlock(0, 1)->blockID, 0);
  Frames(3);
  // Value 1 places nothing; 110001 its plant; 2 the item 2, which stands in as 120011.
  EXPECT_FALSE(editor.mPlants.contains(editor.FindBlock(0, 0)->gameObject().name()));
  EXPECT_TRUE(editor.mPlants.contains(editor.FindBlock(1, 1)->gameObject().name()));
  EXPECT_TRUE(editor.mPlants.contains(editor.FindBlock(2, 2)->gameObject().name()));
}

// A designer who picks a stage while the editor is still starting (its packs not yet open, the
// block template on its way) would get the stage's title over a grid without blocks, and a quick
// save would then write that empty grid over the stage. Until the first grid stands, the
// commands that build or save a grid are refused with a log line and change nothing.
TEST_F(MapEditorSaveTest, CommandsBeforeTheFirstGridStandsAreRefused) {
  WriteStage(200001, {"1,-15.08,2.97,301,0,1,0,0,0,0,,,0,0,0,"});
  const fs::path stageFile = folder01_ / "stages/200001.CSV";
  const std::string stored = Read(stageFile);
  BuildContent();
  auto object = engine::GameObject::Create(engine(), "MapEditor");
  auto& editor = object->AddComponent<MapEditor>();
  Frame();  // the start-up has begun: the update phase runs
  testsupport::LogCapture log;
  EXPECT_FALSE(editor.OnLoadStage(200001));
  EXPECT_TRUE(log.Contains("###### load stage 200001: the editor is still starting, try again"));
  EXPECT_FALSE(editor.OnSave("first", 200001, 1, "dev01"));
  EXPECT_TRUE(log.Contains("###### save stage 200001: the editor is still starting"));
  editor.Clean();
  editor.OnSetMapSize("14");
  editor.OnLoadDesign();
  ASSERT_TRUE(FramesUntil([&] { return editor.mBlocks.size() == 100u; }));
  Frames(3);
  EXPECT_EQ(editor.mapSize, 10);
  EXPECT_EQ(editor.FindBlock(0, 0)->blockID, 0);
  EXPECT_EQ(Read(stageFile), stored);

  // Once it stands, the stage loads onto its blocks.
  ASSERT_TRUE(editor.OnLoadStage(200001));
  EXPECT_EQ(editor.FindBlock(0, 0)->blockID, 301);
}

// Without the block template in the map pack no grid ever stands: the refusal says why.
TEST_F(MapEditorSaveTest, WithoutTheBlockTemplateCommandsAreRefusedWithTheReason) {
  fs::remove(project_ / "client/Assets/Arts/models/map/Blocks/block.prefab.json");
  BuildContent();
  auto object = engine::GameObject::Create(engine(), "MapEditor");
  auto& editor = object->AddComponent<MapEditor>();
  testsupport::LogCapture log;
  ASSERT_TRUE(FramesUntil(
      [&] { return log.Contains("资源加载失败: Assets/Arts/models/map/Blocks/block"); }));
  const std::string stored = Read(folder01_ / "stages/200001.CSV");
  EXPECT_FALSE(editor.OnLoadStage(200001));
  EXPECT_FALSE(editor.OnSave("first", 200001, 1, "dev01"));
  EXPECT_TRUE(log.Contains("###### load stage 200001: the editor has no grid: the block template "
                           "Assets/Arts/models/map/Blocks/block did not load from ab_map"));
  EXPECT_FALSE(log.Contains("still starting"));
  EXPECT_EQ(Read(folder01_ / "stages/200001.CSV"), stored);
}

}  // namespace
}  // namespace mapeditortest
