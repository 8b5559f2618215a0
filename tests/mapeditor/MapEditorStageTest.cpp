#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "LogCapture.h"
#include "engine/render/LineRenderer.h"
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
    return std::to_string(index) + "," + x + "," + y + "," + rest + "," + std::to_string(i) +
           "," + std::to_string(j) + "," + tail;
  }
};

TEST_F(MapEditorStageTest, AStageLandsOnTheGridWithItsValuesFiguresAndLimit) {
  WriteTable("20_stages.CSV", "ID,TempName,Name,Size,Section,MapLimit,CameraX,CameraY,CameraS,Blocks",
             {"200001,first,First,12,1,-1|2|0;3|4|0;x;5|6|0,0,0,5,0|0|0"});
  WriteStage(200001, {Row(7, 12, 0, 0, "301,3,2,9,110001,65535,4,1#a,12000#b", "139001"),
                      Row(2, 12, 5, 6, "302,0,1,0,0,0,0,,"),
                      Row(3, 12, 6, 6, "301,0,1,0,999999,0,0,,")});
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
  WriteStage(200001, {"1,-99.5,1.25,301,0,1,0,110002,0,0,,,2,3,0",
                      "2,-98.5,1.25,302,0,1,0,0,0,0,,,2,3,0"});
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
  WriteTable("20_stages.CSV", "ID,TempName,Name,Size,Section,MapLimit,CameraX,CameraY,CameraS,Blocks",
             {"200001,first,First,10,1,,0,0,5,0|0|0", "200002,twice,Twice,10,1,,0,0,5,0|0|0",
              "200003,huge,Huge,100000,1,,0,0,5,0|0|0"});
  WriteStage(200002, {Row(1, 10, 0, 0, "301,0,1,0,0,0,0,,"), Row(2, 10, 0, 0, "302,0,1,0,0,0,0,,")});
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
