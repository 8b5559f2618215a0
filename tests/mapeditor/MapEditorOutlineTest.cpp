/*
 * Paints blocks of various kinds and checks how they are drawn: outline pieces, checkerboard
 * variants, pictures, tints, markers and the messages for missing art. Paint sets a cell's kind
 * through the editor's own brush, and updateCornerInf then derives each outline from the
 * neighbours, so neighbours must be painted before it runs. The result is blockEdge, one hex digit
 * per side in the order left, top, right, bottom from the highest digit down, with F for an open
 * side and 0 for a closed one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EditorFixture.h"
#include "LogCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "uikit/UILabel.h"

namespace mapeditortest {
namespace {

using mapeditor::BlockState;
using mapeditor::MapEditor;
using mapeditor::MapEditorBlock;

class MapEditorOutlineTest : public EditorFixture {
 protected:
  // Row and column must lie inside the grid: EXPECT_NE only reports a missing block, and ASSERT_NE
  // cannot be used in a function that returns a value.
  MapEditorBlock& Paint(MapEditor& editor, int row, int column, int kind) {
    MapEditorBlock* block = editor.FindBlock(row, column);
    EXPECT_NE(block, nullptr);
    editor.BrushBlockID(block->gameObject().name(), kind);
    return *block;
  }
  // The names of the outline pieces under the block's picture.
  static std::vector<std::string> Pieces(MapEditorBlock& block) {
    std::vector<std::string> names;
    // A destroyed piece can still be listed among the children, so it must not be counted.
    for (const auto& child : block.sprite->gameObject().children())
      if (!child->destroyed()) names.push_back(child->name());
    return names;
  }
};

TEST_F(MapEditorOutlineTest, OpenSidesGetOutlinePiecesAndClosedOnesNone) {
  MapEditor& editor = StartEditor();
  MapEditorBlock& alone = Paint(editor, 0, 0, 301);
  MapEditorBlock& left = Paint(editor, 4, 4, 301);
  MapEditorBlock& right = Paint(editor, 4, 5, 302);
  MapEditorBlock& below = Paint(editor, 5, 4, 301);
  below.blockState = BlockState::Filling;            // does not close the side above it
  MapEditorBlock& above = Paint(editor, 3, 4, 305);  // "GouBian" 1: closes nothing
  // A mark to see whether the update writes to this block; it must come out unchanged.
  above.blockEdge = 0x1234;
  MapEditorBlock& sparse = Paint(editor, 8, 8, 307);  // "BitEdge" allows left and right only
  editor.updateCornerInf(editor.mBlocks);

  EXPECT_EQ(alone.blockEdge, 0xFFFF);
  EXPECT_EQ(Pieces(alone), (std::vector<std::string>{"edgeL", "edgeT", "edgeR", "edgeB"}));
  // The right digit is 0 because kind 302 closes a side of kind 301 although the two differ. Top
  // and bottom stay F, since the blocks there are the "GouBian" one and the Filling one.
  EXPECT_EQ(left.blockEdge, 0xFF0F);
  EXPECT_EQ(Pieces(left), (std::vector<std::string>{"edgeL", "edgeT", "edgeB"}));
  EXPECT_EQ(right.blockEdge, 0x0FFF);
  // A Filling block is outlined itself; its top neighbour is in the set and closes it.
  EXPECT_EQ(below.blockEdge, 0xF0FF);
  EXPECT_EQ(above.blockEdge, 0x1234);
  // The mask itself takes no notice of "BitEdge": all four sides count as open, and only the
  // making of pieces is limited to left and right.
  EXPECT_EQ(sparse.blockEdge, 0xFFFF);
  EXPECT_EQ(Pieces(sparse), (std::vector<std::string>{"edgeL", "edgeR"}));

  // Pieces sit at their offsets with the picture of the block's look and piece number.
  engine::GameObject* top =
      alone.sprite->gameObject().transform().Find("edgeT") != nullptr
          ? &alone.sprite->gameObject().transform().Find("edgeT")->gameObject()
          : nullptr;
  ASSERT_NE(top, nullptr);
  auto* picture = top->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(picture->sprite);
  // The test art carries its piece number in the blue channel. GetPixel gives 0 to 1, so 2/255
  // times 255, rounded, is piece 2.
  EXPECT_EQ(std::lround(picture->sprite->texture()->GetPixel(0, 0).b * 255), 2);
  EXPECT_EQ(top->transform().localScale(), engine::Vector3(1, 1, 1));

  // Emptying a block takes its pieces away; a kind without outline bits clears the mask.
  editor.BrushBlockID(alone.gameObject().name(), 0);
  EXPECT_TRUE(Pieces(alone).empty());
}

TEST_F(MapEditorOutlineTest, ANeighbourWhoseKindLacksTheColumnLeavesTheSideOpen) {
  // This table has no "GouBian" column. Two neighbours of the same kind then do not close each
  // other, and both masks stay 0xFFFF. It must be written before the editor starts and loads its
  // tables.
  WriteTable("30_blocks.CSV", "ID,State1,State2,State3,A,B,BitEdge,OffEdge,ScaleEdge,ImgEdge1",
             {"301,,,,301,302,65535,,,Assets/Arts/edges/a{0}.png"});
  MapEditor& editor = StartEditor();
  MapEditorBlock& a = Paint(editor, 2, 2, 301);
  MapEditorBlock& b = Paint(editor, 2, 3, 301);
  editor.updateCornerInf(editor.mBlocks);
  EXPECT_EQ(a.blockEdge, 0xFFFF);
  EXPECT_EQ(b.blockEdge, 0xFFFF);
}

TEST_F(MapEditorOutlineTest, CheckerboardVariantsFollowRowAndColumn) {
  MapEditor& editor = StartEditor();
  MapEditorBlock& b00 = Paint(editor, 0, 0, 301);
  MapEditorBlock& b11 = Paint(editor, 1, 1, 301);
  MapEditorBlock& a01 = Paint(editor, 0, 1, 302);
  MapEditorBlock& a10 = Paint(editor, 1, 0, 302);
  MapEditorBlock& fixed = Paint(editor, 5, 5, 305);
  MapEditorBlock& unusable = Paint(editor, 7, 8, 307);
  // Cells whose row and column add up to an even number, (0, 0) and (1, 1), take variant 302, and
  // those with an odd sum take 301. All four start with the opposite variant, so each has to
  // change, while 305 and 307 keep their kind.
  editor.BrushBlockAB();
  EXPECT_EQ(b00.blockID, 302);
  EXPECT_EQ(b11.blockID, 302);
  EXPECT_EQ(a01.blockID, 301);
  EXPECT_EQ(a10.blockID, 301);
  EXPECT_EQ(fixed.blockID, 305);
  EXPECT_EQ(unusable.blockID, 307);
  // Outlines were computed first and stay.
  EXPECT_EQ(b00.blockEdge, 0xFF00);
  // Block (1, 1) is closed on the left by (1, 0) and on top by (0, 1), which clears the two high
  // digits; (0, 0) is the mirrored case.
  EXPECT_EQ(b11.blockEdge, 0x00FF);
}

TEST_F(MapEditorOutlineTest, StatesChooseThePictureTheTintAndTheMarkers) {
  MapEditor& editor = StartEditor();
  MapEditorBlock& block = Paint(editor, 3, 3, 301);
  // Of the tint only red and alpha are compared; a null marker means that none may show.
  struct Case {
    BlockState state;
    int look;
    float r, a;
    const char* marker;  // shown besides nothing
  };
  const Case cases[] = {
      {BlockState::Active, 1, 1, 1, nullptr},
      {BlockState::Death, 2, 1, 1, "obj_hp"},
      {BlockState::Black, 3, 1, 1, nullptr},
      {BlockState::Filling, 1, 1, 0.4f, nullptr},
      {BlockState::Colorful, 1, 1, 0.9f, "obj_colorful"},
      {BlockState::RewardActive, 1, 0.5f, 0.9f, "obj_reward_active"},
      {BlockState::RewardBlack, 2, 1, 1, "obj_reward_black"},
      {BlockState::Box, 1, 1, 1, "obj_reward"},
  };
  const char* markers[] = {"obj_hp",       "obj_group",    "obj_lock",          "obj_plus",
                           "obj_itemplus", "obj_colorful", "obj_reward_active", "obj_reward_black",
                           "obj_reward"};
  // No marker has been needed yet, so the set does not exist. Later the lookup can also find
  // hidden markers, which is why the loop checks activeSelf too.
  EXPECT_EQ(block.transform().Find("block_3dUI"), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // All states are brushed onto the same block in turn, so each case also proves that the marker
    // of the one before is hidden again.
    editor.BrushBlockState(block.gameObject().name(), c.state);
    ASSERT_TRUE(block.sprite->sprite);
    // The green channel of the test art carries the look number, read back like the piece number.
    EXPECT_EQ(std::lround(block.sprite->sprite->texture()->GetPixel(0, 0).g * 255), c.look);
    EXPECT_FLOAT_EQ(block.sprite->color.r, c.r);
    EXPECT_FLOAT_EQ(block.sprite->color.a, c.a);
    for (const char* marker : markers) {
      // Until a marker must show there is no label set at all.
      engine::Transform* t = block.transform().Find(std::string("block_3dUI/") + marker);
      EXPECT_EQ(t != nullptr && t->gameObject().activeSelf(),
                c.marker != nullptr && std::string(c.marker) == marker)
          << marker;
    }
  }
  // Groups, locks and event counts show their numbers; flag 0 hides the group.
  block.blockGroup = 512;
  block.blockLock = 3;
  block.SetPlus("1#a;2#b", "12000#c");
  // Assigning blockGroup and blockLock draws nothing by itself; this call brings the labels up to
  // date. Events are counted by their ";" separators: "1#a;2#b" shows 2 and "12000#c" shows 1.
  block.UpdateBlock();
  const auto text = [&block](const char* marker) {
    engine::Transform* t = block.transform().Find(std::string("block_3dUI/") + marker + "/label");
    return t != nullptr ? t->gameObject().GetComponent<uikit::UILabel>()->text : "?";
  };
  EXPECT_EQ(text("obj_group"), "512");
  EXPECT_EQ(text("obj_lock"), "3");
  EXPECT_EQ(text("obj_plus"), "2");
  EXPECT_EQ(text("obj_itemplus"), "1");
  editor.BrushBlockUIState(false, 0);
  EXPECT_FALSE(block.transform().Find("block_3dUI/obj_group")->gameObject().activeSelf());
  EXPECT_TRUE(block.transform().Find("block_3dUI/obj_lock")->gameObject().activeSelf());
  // An empty block hides picture and markers.
  editor.BrushBlockID(block.gameObject().name(), 0);
  // The renderer is switched off, not removed, so the same view can show a picture again.
  EXPECT_FALSE(block.sprite->enabled());
  EXPECT_FALSE(block.transform().Find("block_3dUI/obj_lock")->gameObject().activeSelf());
}

TEST_F(MapEditorOutlineTest, MissingTemplatesAndPicturesAreLogged) {
  fs::remove(project_ / "client/Assets/Arts/edges/a2.png");
  MapEditor& editor = StartEditor();
  // Capture begins after start-up, so the message must come from painting or from the outline
  // update.
  testsupport::LogCapture log;
  Paint(editor, 0, 0, 301);
  editor.updateCornerInf(editor.mBlocks);
  EXPECT_TRUE(log.Contains("###### sp error: Assets/Arts/edges/a2.png"));
}

TEST_F(MapEditorOutlineTest, WithoutTheOutlineTemplateBlocksSayItAndStillDraw) {
  fs::remove(project_ / "client/Assets/Arts/models/map/SpMapEdge.prefab.json");
  // Here capture has to begin before the editor starts, so that a message from start-up counts as
  // well.
  testsupport::LogCapture log;
  MapEditor& editor = StartEditor();
  MapEditorBlock& block = Paint(editor, 0, 0, 301);
  EXPECT_TRUE(log.Contains("###### edge creator err"));
  // The block's own picture does not depend on the outline template.
  EXPECT_TRUE(block.sprite->sprite);
}

}  // namespace
}  // namespace mapeditortest
