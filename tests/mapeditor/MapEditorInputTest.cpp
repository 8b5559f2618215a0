// The editor's per-frame input on a real editor: typed hit points, saving events, the camera.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "engine/input/InputEvent.h"
#include "mapeditor/MapEditorInput.h"
#include "mapeditor/MapEditorPanel.h"
#include "uikit/UICamera.h"
#include "uikit/UIInput.h"

namespace mapeditortest {
namespace {

using engine::InputEventType;
using engine::KeyCode;
using mapeditor::BlockState;
using mapeditor::BrushType;

class EventsPanel : public mapeditor::MapEditorPanel {
 public:
  std::string GetPlusEventByUI(int type) override { return type == 0 ? "5#a" : "12000#b"; }
  void UpdatePlusEvents(const std::string&) override {}
  void ShowHPInput(const std::string& text) override { hp = text; }
  std::string hp = "<none>";
};

class MapEditorInputTest : public EditorFixture {
 protected:
  void SetUp() override {
    map = &StartEditor();
    map->gameObject().AddComponent<mapeditor::MapEditorInput>();
    map->SetPanel(&panel);
    Frame();
    block = map->FindBlock(0, 0);
    ASSERT_NE(block, nullptr);
    key = block->gameObject().name();
    map->BrushBlockID(key, 300000);
  }
  // The panel belongs to this class and is destroyed before the base fixture's members, so the
  // editor must let go of its pointer first.
  void TearDown() override { map->SetPanel(nullptr); }

  // The key goes down in one frame and up in the next.
  void Press(KeyCode k) {
    Send(InputEventType::KeyDown, k);
    Send(InputEventType::KeyUp, k);
  }
  // One event and one frame, so that each key change is seen in a frame of its own. A key sent
  // down stays held until its KeyUp is sent, which the tests use for Right Control and W.
  void Send(InputEventType type, KeyCode k) {
    engine::InputEvent e;
    e.type = type;
    e.key = k;
    input().Inject(e);
    Frame();
  }

  mapeditor::MapEditor* map = nullptr;
  mapeditor::MapEditorBlock* block = nullptr;
  std::string key;
  EventsPanel panel;
};

TEST_F(MapEditorInputTest, TypedHitPointsGoToTheSelectedDeadBlockUntilReturn) {
  block->blockState = BlockState::Death;
  map->brushType = BrushType::HP;
  map->BrushBlockHP(key, 0);  // what a tap with the HP brush does
  ASSERT_EQ(map->currentSeletedBlock.get(), block);
  // The whole typed text is turned into a number after each key: "1" and then "2" give 12, and
  // Backspace brings back 1. Number row and keypad digits count alike.
  Press(KeyCode::Alpha1);
  Press(KeyCode::Keypad2);
  EXPECT_EQ(block->blockHP, 12);
  Press(KeyCode::Backspace);
  EXPECT_EQ(map->keypadInputString, "1");
  EXPECT_EQ(block->blockHP, 1);
  EXPECT_EQ(panel.hp, "<none>");  // the old editor shows no typed text
  Press(KeyCode::Return);
  EXPECT_EQ(map->currentSeletedBlock.get(), nullptr);
  // The text stays for the next block; digits typed without a selection change nothing.
  Press(KeyCode::Alpha3);
  // The "1" left from before Return and the new "3" make "13"; the block keeps its 1 because
  // nothing is selected.
  EXPECT_EQ(map->keypadInputString, "13");
  EXPECT_EQ(block->blockHP, 1);
}

TEST_F(MapEditorInputTest, TheNewEditorShowsTheTypedText) {
  // This flag decides whether typed text reaches the panel. No block is selected here, so showing
  // the text does not depend on a selection.
  map->IsNewEditor = true;
  map->brushType = BrushType::HP;
  Press(KeyCode::Alpha7);
  EXPECT_EQ(panel.hp, "7");
  // Other brushes type nothing.
  map->brushType = BrushType::Block;
  Press(KeyCode::Alpha8);
  EXPECT_EQ(map->keypadInputString, "7");
}

TEST_F(MapEditorInputTest, RightControlAndReturnSaveTheEventsWithThePlusBrush) {
  map->brushType = BrushType::Plus;
  map->SelectBlockPlus(key);
  // Both texts are emptied so that what is found later can only come from the save.
  block->SetPlus("", "");
  Press(KeyCode::Return);  // without Right Control: nothing
  EXPECT_EQ(block->blockPlus, "");
  // Only the down event is sent, so the key is still held when Return arrives. The panel's text
  // for type 0 then goes to blockPlus and the other one to blockItemPlus.
  Send(InputEventType::KeyDown, KeyCode::RightControl);
  Press(KeyCode::Return);
  EXPECT_EQ(block->blockPlus, "5#a");
  EXPECT_EQ(block->blockItemPlus, "12000#b");
}

TEST_F(MapEditorInputTest, KeysTypedIntoATextInputMoveNothing) {
  auto field = engine::GameObject::Create(engine(), "inputStageName");
  field->AddComponent<uikit::UIInput>();
  Frame();
  uikit::UICamera::SetSelectedObject(engine(), field.get());
  map->brushType = BrushType::HP;
  engine::Camera* camera = engine::Camera::main(engine());
  const engine::Vector3 before = camera->transform().position();
  // W stays down through both frames of the digit, which gives a camera that still listened time
  // to move.
  Send(InputEventType::KeyDown, KeyCode::W);
  Press(KeyCode::Alpha4);
  Send(InputEventType::KeyUp, KeyCode::W);
  EXPECT_EQ(camera->transform().position(), before);
  EXPECT_EQ(map->keypadInputString, "");
  // Once the input lets go, the same keys act on the map again.
  uikit::UICamera::SetSelectedObject(engine(), nullptr);
  Send(InputEventType::KeyDown, KeyCode::W);
  Press(KeyCode::Alpha4);
  EXPECT_GT(camera->transform().position().y, before.y);
  EXPECT_EQ(map->keypadInputString, "4");
}

TEST_F(MapEditorInputTest, TheWheelZoomsTheMainCameraWithinItsRange) {
  engine::Camera* camera = engine::Camera::main(engine());
  // Five steps of 100 would zoom in far beyond the limit, and the size stops at 1. The single step
  // of -1000 below goes the other way and stops at 80.
  for (int i = 0; i < 5; ++i) {
    engine::InputEvent e;
    e.type = InputEventType::Wheel;
    e.delta = 100;
    input().Inject(e);
    Frame();
  }
  EXPECT_FLOAT_EQ(camera->orthographicSize, 1);
  engine::InputEvent e;
  e.type = InputEventType::Wheel;
  e.delta = -1000;
  input().Inject(e);
  Frame();
  EXPECT_FLOAT_EQ(camera->orthographicSize, 80);
}

}  // namespace
}  // namespace mapeditortest
