/*
 * Builds, grows and cleans the editor's square grid of blocks and the lattice lines that go with
 * it. A block is found either by row and column or by its key, which is its object's name and is
 * made from its position. Growing can renumber rows and columns while keys stay, so the tests
 * compare pointers from both lookups to see whether a block was kept or replaced. A grid of size n
 * has n times n blocks and n + 1 pairs of lines.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "LogCapture.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "mapeditor/MapGestureListener.h"
#include "services/CommonUserData.h"

namespace mapeditortest {
namespace {

using mapeditor::MapEditor;
using mapeditor::MapEditorBlock;

class MapEditorGridTest : public EditorFixture {};

TEST_F(MapEditorGridTest, StartUpBuildsTheEmptyGridAndTheLattice) {
  testsupport::LogCapture log;
  MapEditor& editor = StartEditor();
  EXPECT_TRUE(log.Contains("资源管理器初始化>>>>"));
  ASSERT_EQ(editor.mBlocks.size(), 100u);
  MapEditorBlock* first = editor.FindBlock(0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "-15.08_2.97");
  EXPECT_EQ(editor.FindBlock("-15.08_2.97"), first);
  EXPECT_EQ(first->_i, 0);
  EXPECT_EQ(first->_j, 0);
  EXPECT_FLOAT_EQ(first->transform().position().x, -15.08f);
  EXPECT_FLOAT_EQ(first->transform().position().y, 2.97f);
  // The collider's object carries the key and the link to the editor.
  auto* data = first->gameObject().GetComponent<services::CommonUserData>();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->strValue, "-15.08_2.97");
  auto* listener = first->gameObject().GetComponent<mapeditor::MapGestureListener>();
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(listener->handler(), &editor);
  // Blocks take their sprite view when they start.
  EXPECT_TRUE(first->sprite);
  // Eleven pairs of lattice lines, each two points at depth -100.
  ASSERT_EQ(editor.mLines.size(), 11u);
  for (const auto& [k, pair] : editor.mLines) {
    for (const auto& line : pair) {
      ASSERT_TRUE(line);
      EXPECT_EQ(line->positionCount(), 2);
      EXPECT_FLOAT_EQ(line->GetPosition(0).z, -100);
      EXPECT_FLOAT_EQ(line->startWidth, 0.05f);
    }
  }
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

TEST_F(MapEditorGridTest, GrowingByTwoKeepsEveryBlockUnderItsKey) {
  MapEditor& editor = StartEditor();
  MapEditorBlock* first = editor.FindBlock(0, 0);
  // Values that a newly made block would not carry, to show that painted data survives the growth.
  first->blockID = 7;
  first->blockGroup = 3;
  const auto lineBefore = editor.mLines[0][0].get();
  editor.OnSetMapSize("12");
  EXPECT_EQ(editor.mapSize, 12);
  ASSERT_EQ(editor.mBlocks.size(), 144u);
  // Two more cells per side add one row and column before the old ones and one after. The old
  // block (0, 0) therefore becomes (1, 1) without moving, and its key still fits.
  EXPECT_EQ(editor.FindBlock(1, 1), first);
  EXPECT_EQ(editor.FindBlock("-15.08_2.97"), first);
  EXPECT_EQ(first->_i, 1);
  EXPECT_EQ(first->_j, 1);
  EXPECT_EQ(first->blockID, 7);
  EXPECT_EQ(first->blockGroup, 3);
  // Lines are reused and one pair more is made.
  EXPECT_EQ(editor.mLines.size(), 13u);
  EXPECT_EQ(editor.mLines[0][0].get(), lineBefore);
  // Smaller or equal sizes and non-numbers change nothing.
  for (const char* size : {"12", "8", "abc", ""}) editor.OnSetMapSize(size);
  EXPECT_EQ(editor.mapSize, 12);
  EXPECT_EQ(editor.mBlocks.size(), 144u);
}

TEST_F(MapEditorGridTest, GrowingByOneLeavesTheOldBlocksBesideANewLattice) {
  MapEditor& editor = StartEditor();
  MapEditorBlock* first = editor.FindBlock(0, 0);
  editor.OnSetMapSize("11");
  // After an odd step no new cell matches an old key, so all 121 are made and the 100 old blocks
  // stay in mBlocks. Row and column 0 now lead to a new block, while the old one is still found by
  // its key.
  EXPECT_EQ(editor.mBlocks.size(), 100u + 121u);
  EXPECT_NE(editor.FindBlock(0, 0), first);
  EXPECT_EQ(editor.FindBlock("-15.08_2.97"), first);
}

TEST_F(MapEditorGridTest, CleanMakesAFreshGridOfTen) {
  MapEditor& editor = StartEditor();
  // Growing first gives Clean something to undo in size, blocks and lines alike.
  editor.OnSetMapSize("14");
  MapEditorBlock* old = editor.FindBlock(0, 0);
  editor.Clean();
  EXPECT_EQ(editor.mapSize, 10);
  EXPECT_EQ(editor.mBlocks.size(), 100u);
  EXPECT_EQ(editor.mLines.size(), 11u);
  EXPECT_NE(editor.FindBlock(0, 0), old);
  EXPECT_TRUE(editor.mOldNewBlock.empty());
}

}  // namespace
}  // namespace mapeditortest
