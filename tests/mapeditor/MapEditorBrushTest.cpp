/*
 * Checks what a tap on a grid cell does under each brush of the map editor. The fixture starts an
 * editor with an empty grid; a test then picks a brush and its value on the editor, passes a
 * block's object to onClick and reads the result from the block's fields. Holding Left Control
 * turns a brush into its clearing form. The selected blocks, the selection frame and the panel's
 * events outlast a tap, so the order of taps within a test matters.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "LogCapture.h"
#include "engine/input/HeadlessInput.h"
#include "mapeditor/MapEditorPanel.h"
#include "services/CommonUserData.h"

namespace mapeditortest {
namespace {

using mapeditor::BlockState;
using mapeditor::BrushType;
using mapeditor::MapEditor;
using mapeditor::MapEditorBlock;

// The panel's side of the events, as plain texts.
class FakePanel : public mapeditor::MapEditorPanel {
 public:
  std::string p;
  std::string q;
  std::vector<std::string> shown;
  // Type 0 stands for the events that end up in blockPlus, any other type for those in
  // blockItemPlus.
  std::string GetPlusEventByUI(int type) override { return type == 0 ? p : q; }
  // Keeps each text in order, so a test can look at the latest with back().
  void UpdatePlusEvents(const std::string& text) override { shown.push_back(text); }
};

class MapEditorBrushTest : public EditorFixture {
 protected:
  // Packs are built from the project as it stands at this point, so changes a test body makes to
  // the tables come too late for them.
  void SetUp() override { editor_ = &StartEditor(); }

  MapEditor& editor() { return *editor_; }
  // Row and column count from 0 and must name a cell of the grid.
  MapEditorBlock& Block(int row, int column) {
    MapEditorBlock* block = editor().FindBlock(row, column);
    EXPECT_NE(block, nullptr);
    return *block;
  }
  // A tap on the cell's collider, with or without Left Control held.
  void Tap(MapEditorBlock& block, bool control = false) {
    // The key goes down before the click and up after it, so the next plain tap doesn't clear by
    // mistake.
    if (control) Key(engine::InputEventType::KeyDown);
    editor().onClick(block.gameObject());
    if (control) Key(engine::InputEventType::KeyUp);
  }
  void Key(engine::InputEventType type) {
    engine::InputEvent event;
    event.type = type;
    event.key = engine::KeyCode::LeftControl;
    input().Inject(event);
    // The injected event needs a frame to reach the input state that the click then reads.
    Frame();
  }

  MapEditor* editor_ = nullptr;
};

TEST_F(MapEditorBrushTest, TheBlockBrushPaintsAndItsClearingFormEmptiesKeepingTheRest) {
  testsupport::LogCapture log;
  MapEditorBlock& block = Block(2, 3);
  editor().OnSetBrushType(BrushType::Block);
  editor().brushBlockID = 301;
  Tap(block);
  EXPECT_TRUE(log.Contains("onClick=" + block.gameObject().name()));
  EXPECT_EQ(block.blockID, 301);
  EXPECT_EQ(editor().currentBlockX, 2);
  EXPECT_EQ(editor().currentBlockY, 3);
  EXPECT_FLOAT_EQ(editor().currentBlockPosition.x, block.transform().position().x);
  // Gives the other fields values of their own, to tell what clearing resets (ID and outline) from
  // what it must keep (group and state).
  block.blockGroup = 4;
  block.blockEdge = 0xFFFF;
  block.blockState = BlockState::Death;
  Tap(block, true);
  EXPECT_EQ(block.blockID, 0);
  EXPECT_EQ(block.blockEdge, 0);
  EXPECT_EQ(block.blockGroup, 4);
  EXPECT_EQ(block.blockState, BlockState::Death);
}

TEST_F(MapEditorBrushTest, ValueBrushesActOnlyOnFilledCellsAndClearToTheirDefaults) {
  struct Case {
    BrushType brush;
    const char* name;
    // The state is an enum and not an int, so this pointer type can't name it; null marks that
    // case.
    int MapEditorBlock::*field;  // null: the state
  };
  const Case cases[] = {
      {BrushType::State, "state", nullptr},
      {BrushType::Group, "group", &MapEditorBlock::blockGroup},
      {BrushType::Lock, "lock", &MapEditorBlock::blockLock},
  };
  editor().brushBlockState = BlockState::Colorful;
  // The group and the lock brush both take their value from here, which is why 512 is expected for
  // either.
  editor().brushGroupID = 512;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor().OnSetBrushType(c.brush);
    MapEditorBlock& empty = Block(0, 0);
    MapEditorBlock& filled = Block(0, 1);
    // Filled by hand, without the block brush. The same two cells serve all three rounds, each
    // round using a field of its own.
    filled.blockID = 301;
    const auto value = [&c](const MapEditorBlock& b) {
      return c.field != nullptr ? b.*c.field : static_cast<int>(b.blockState);
    };
    const int expected = c.field != nullptr ? 512 : static_cast<int>(BlockState::Colorful);
    const int cleared = c.field != nullptr ? 0 : static_cast<int>(BlockState::Active);
    Tap(empty);
    // The brush left the empty cell at its default.
    EXPECT_EQ(value(empty), cleared);
    Tap(filled);
    EXPECT_EQ(value(filled), expected);
    Tap(filled, true);
    EXPECT_EQ(value(filled), cleared);
  }
}

TEST_F(MapEditorBrushTest, TheHPBrushSelectsAnyFilledBlockButOnlyADeadOneTakesHitPoints) {
  editor().OnSetBrushType(BrushType::HP);
  editor().keypadInputString = "12";
  MapEditorBlock& alive = Block(1, 1);
  MapEditorBlock& dead = Block(1, 2);
  alive.blockID = dead.blockID = 301;
  dead.blockState = BlockState::Death;
  // The first touch starts the frame's load; it is there a frame later.
  Tap(alive);
  Frames(2);
  Tap(alive);
  // The typed 12 is ignored because this block is not dead, yet the tap still selects it.
  EXPECT_EQ(alive.blockHP, 0);
  EXPECT_EQ(editor().currentSeletedBlock.get(), &alive);
  ASSERT_TRUE(editor().objBlockFrame);
  EXPECT_TRUE(editor().objBlockFrame->activeSelf());
  // The frame hangs under the selected block and so follows the selection; the next tap moves it
  // to the other block.
  EXPECT_EQ(editor().objBlockFrame->transform().parent(), &alive.transform());
  Tap(dead);
  EXPECT_EQ(dead.blockHP, 12);
  EXPECT_EQ(editor().objBlockFrame->transform().parent(), &dead.transform());
  // Typing applies to the selected block.
  editor().BrushBlockHP(1);
  EXPECT_EQ(dead.blockHP, 1);
  Tap(dead, true);
  // Clearing sets the hit points to 0 although the keypad text is still "12".
  EXPECT_EQ(dead.blockHP, 0);
  // Empty cells are not selected.
  MapEditorBlock& empty = Block(5, 5);
  Tap(empty);
  EXPECT_EQ(editor().currentSeletedBlock.get(), &dead);
  // A new brush hides the frame; a new grid keeps it.
  editor().OnSetBrushType(BrushType::Block);
  EXPECT_FALSE(editor().objBlockFrame->activeSelf());
  // Clean forgets the selected block but leaves the frame object in place.
  editor().Clean();
  EXPECT_TRUE(editor().objBlockFrame);
  EXPECT_FALSE(editor().currentSeletedBlock);
}

TEST_F(MapEditorBrushTest, ThePlusBrushTradesEventsWithThePanel) {
  // The editor is given a pointer to this local, so the panel has to outlive the taps below.
  FakePanel panel;
  editor().SetPanel(&panel);
  editor().OnSetBrushType(BrushType::Plus);
  MapEditorBlock& a = Block(0, 0);
  MapEditorBlock& b = Block(0, 1);
  MapEditorBlock& empty = Block(0, 2);
  a.blockID = b.blockID = 301;
  // Nothing in the panel: a starting entry.
  Tap(a);
  EXPECT_EQ(a.blockPlus, "");
  // With both lists empty on the block and in the panel, only the item list gets the starting
  // entry.
  EXPECT_EQ(a.blockItemPlus, "id#event");
  EXPECT_EQ(panel.shown.back(), "id#event");
  EXPECT_EQ(editor().currentSeletedBlockPlus.get(), &a);
  // The panel's events go to a block without any.
  panel.p = "5#a|b";
  panel.q = "12000#c";
  Tap(b);
  EXPECT_EQ(b.blockPlus, "5#a|b");
  EXPECT_EQ(b.blockItemPlus, "12000#c");
  // The two lists are joined with a semicolon; with one of them empty, as in the first tap, the
  // other stands alone.
  EXPECT_EQ(panel.shown.back(), "5#a|b;12000#c");
  // A block with events keeps them and shows them.
  Tap(a);
  // The panel now holds other events, but a block's own ones win over them.
  EXPECT_EQ(a.blockItemPlus, "id#event");
  EXPECT_EQ(panel.shown.back(), "id#event");
  // Saving writes the panel's events to the selected block.
  editor().savePlusEvent();
  // The last tap was on this block, so the save goes here and replaces the starting entry.
  EXPECT_EQ(a.blockPlus, "5#a|b");
  EXPECT_EQ(a.blockItemPlus, "12000#c");
  EXPECT_EQ(a.getPlusCombine(), "5#a|b;12000#c");
  // Left Control clears both lists.
  Tap(a, true);
  EXPECT_EQ(a.blockPlus, "");
  EXPECT_EQ(a.blockItemPlus, "");
  // An empty cell drops the selection.
  Tap(empty);
  EXPECT_FALSE(editor().currentSeletedBlockPlus);
  EXPECT_EQ(empty.blockItemPlus, "");
}

TEST_F(MapEditorBrushTest, TapsWithoutAKeyAndDragsAreHandledAsTheySay) {
  editor().OnSetBrushType(BrushType::Block);
  editor().brushBlockID = 301;
  auto stray = engine::GameObject::Create(engine(), "stray");
  // This object belongs to no cell, so the tap must change nothing; the loop below checks the
  // whole grid.
  editor().onClick(*stray);
  for (const auto& [key, block] : editor().mBlocks) EXPECT_EQ(block->blockID, 0) << key;
  // A drag paints the cell under the pointer.
  MapEditorBlock& block = Block(3, 3);
  editor().onDraging(block.gameObject(), block.gameObject());
  EXPECT_EQ(block.blockID, 301);
  // No brush: nothing.
  editor().OnSetBrushType(BrushType::None);
  MapEditorBlock& other = Block(3, 4);
  Tap(other);
  // The block ID to paint is still 301, so only the missing brush keeps the cell empty.
  EXPECT_EQ(other.blockID, 0);
}

TEST_F(MapEditorBrushTest, DebugViewHidesFiguresAndLinesAndLabelFlagsFollowFilledBlocks) {
  editor().SetDebugEdgeShow(true);
  EXPECT_FALSE(editor().objPlantRoot->activeSelf());
  EXPECT_FALSE(editor().objLineRoot->activeSelf());
  editor().SetDebugEdgeShow(false);
  EXPECT_TRUE(editor().objPlantRoot->activeSelf());
  EXPECT_TRUE(editor().objLineRoot->activeSelf());

  // Without a filled block the shared flags stay.
  editor().BrushBlockUIState(false, -1);
  EXPECT_EQ(MapEditorBlock::isShowUISub, (std::array<bool, 5>{true, true, true, true, true}));
  // One filled block is enough for the shared flags to follow again.
  Block(0, 0).blockID = 301;
  editor().BrushBlockUIState(false, 2);
  // An index from 0 to 4 switches that flag alone; -1, used next, switches all five.
  EXPECT_EQ(MapEditorBlock::isShowUISub, (std::array<bool, 5>{true, true, false, true, true}));
  editor().BrushBlockUIState(false, -1);
  EXPECT_EQ(MapEditorBlock::isShowUISub, (std::array<bool, 5>{}));
  editor().BrushBlockUIState(true, 7);
  // Index 7 lies past the five flags, so the call changes none of them.
  EXPECT_EQ(MapEditorBlock::isShowUISub, (std::array<bool, 5>{}));
}

}  // namespace
}  // namespace mapeditortest
