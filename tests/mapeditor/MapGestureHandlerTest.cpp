#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/input/InputEvent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "gesture/ScreenRaycaster.h"
#include "mapeditor/MapGestureHandler.h"
#include "mapeditor/MapGestureListener.h"
#include "mapeditor/MapGestureReceiver.h"

namespace {

using engine::InputEventType;
using engine::Vector2;

// Writes what it receives into a list that outlives it.
class Recorder : public engine::Component, public mapeditor::MapGestureReceiver {
 public:
  static constexpr std::string_view kTypeName = "Recorder";
  std::vector<std::string>* calls = nullptr;
  void onClick(engine::GameObject& sender) override { calls->push_back("click " + sender.name()); }
  void onDraging(engine::GameObject& sender, engine::GameObject& target) override {
    calls->push_back("drag " + sender.name() + " " + target.name());
  }
};

// A 1280x720 screen under an orthographic camera showing 10 units from bottom to top (72
// pixels a unit), centred on the origin; two one-unit boxes side by side, one with a listener
// pointing at the recorder, one pointing at nobody.
class MapGestureHandlerTest : public testsupport::EngineFixture {
 protected:
  MapGestureHandlerTest() {
    engine().screen().SetResolution(1280, 720);
    auto cameraObject = engine::GameObject::Create(engine(), "Main Camera");
    cameraObject->transform().setPosition({0, 0, -10});
    auto& camera = cameraObject->AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5;
    gesture::ScreenRaycaster::Shared(engine()).AddCamera(camera);
    recorder = &engine::GameObject::Create(engine(), "Editor")->AddComponent<Recorder>();
    recorder->calls = &calls;
    listenerA = &Cell("cell_a", 0, recorder);
    Cell("cell_b", 1, recorder);
    Cell("cell_c", 2, nullptr);
    engine::GameObject::Create(engine(), "Input")->AddComponent<mapeditor::MapGestureHandler>();
    Frame();
  }

  mapeditor::MapGestureListener& Cell(const std::string& name, float x,
                                      mapeditor::MapGestureReceiver* to) {
    auto cell = engine::GameObject::Create(engine(), name);
    cell->transform().setPosition({x, 0, 0});
    cell->AddComponent<engine::BoxCollider>().setSize({1, 1, 1});
    return mapeditor::MapGestureListener::Get(*cell, to);
  }

  // The screen point over world x on the row y = 0.
  static Vector2 Over(float x) { return {640 + 72 * x, 360}; }

  // Runs a frame after the event, so the begin, move and end of a gesture arrive in separate
  // frames.
  void Touch(InputEventType type, Vector2 at) {
    engine::InputEvent e;
    e.type = type;
    e.position = at;
    input().Inject(e);
    Frame();
  }

  Recorder* recorder = nullptr;
  mapeditor::MapGestureListener* listenerA = nullptr;
  std::vector<std::string> calls;
};

TEST_F(MapGestureHandlerTest, ATapReachesTheReceiverOfTheTappedCollider) {
  Touch(InputEventType::TouchBegin, Over(0));
  Touch(InputEventType::TouchEnd, Over(0));
  Touch(InputEventType::TouchBegin, Over(2));  // no receiver
  Touch(InputEventType::TouchEnd, Over(2));
  Touch(InputEventType::TouchBegin, Over(5));  // nothing there
  Touch(InputEventType::TouchEnd, Over(5));
  EXPECT_EQ(calls, std::vector<std::string>{"click cell_a"});
}

TEST_F(MapGestureHandlerTest, ADragPaintsEveryCellItPassesOver) {
  Touch(InputEventType::TouchBegin, Over(-0.4f));
  Touch(InputEventType::TouchMove, Over(0.3f));  // past the drag threshold: started
  Touch(InputEventType::TouchMove, Over(0.4f));
  Touch(InputEventType::TouchMove, Over(1.2f));
  Touch(InputEventType::TouchMove, Over(2.1f));  // a cell without a receiver
  Touch(InputEventType::TouchEnd, Over(2.1f));
  const std::vector<std::string> expected = {"drag cell_a cell_a", "drag cell_b cell_b"};
  EXPECT_EQ(calls, expected);
}

// A finger that moves a little is still a tap on its cell; one that moves 25 pixels is neither a
// tap nor a drag, though it stays over the cell (72 pixels wide).
TEST_F(MapGestureHandlerTest, ATapMayMoveALittle) {
  Touch(InputEventType::TouchBegin, Over(0));
  Touch(InputEventType::TouchEnd, Over(0) + Vector2{5, 0});
  EXPECT_EQ(calls, std::vector<std::string>{"click cell_a"});
  calls.clear();
  Frames(60);
  Touch(InputEventType::TouchBegin, Over(0));
  Touch(InputEventType::TouchMove, Over(0) + Vector2{25, 0});
  Touch(InputEventType::TouchEnd, Over(0) + Vector2{25, 0});
  EXPECT_EQ(calls, std::vector<std::string>{});
}

TEST_F(MapGestureHandlerTest, SwitchedOffTheInputReachesNobody) {
  mapeditor::MapGestureHandler::SetInputEnabled(engine(), false);
  Touch(InputEventType::TouchBegin, Over(0));
  Touch(InputEventType::TouchEnd, Over(0));
  EXPECT_TRUE(calls.empty());
  mapeditor::MapGestureHandler::SetInputEnabled(engine(), true);
  Touch(InputEventType::TouchBegin, Over(1));
  Touch(InputEventType::TouchEnd, Over(1));
  EXPECT_EQ(calls, std::vector<std::string>{"click cell_b"});
}

// The listener no longer names a receiver that is gone, so no tap or drag reaches its memory.
TEST_F(MapGestureHandlerTest, AGoneReceiverGetsNothing) {
  ASSERT_EQ(listenerA->handler(), recorder);
  recorder->gameObject().Destroy();
  Frame();
  EXPECT_EQ(listenerA->handler(), nullptr);
  Touch(InputEventType::TouchBegin, Over(0));
  Touch(InputEventType::TouchEnd, Over(0));
  Touch(InputEventType::TouchBegin, Over(1));
  Touch(InputEventType::TouchMove, Over(1.2f));
  Touch(InputEventType::TouchEnd, Over(1.2f));
  EXPECT_EQ(calls, std::vector<std::string>{});
}

}  // namespace
