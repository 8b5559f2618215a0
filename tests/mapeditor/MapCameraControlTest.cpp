/*
 * Feeds hand-made input states to MapCameraControl::Update and checks the camera's size and
 * position afterwards. The caller keeps the remembered pointer and camera positions, so the
 * fixture owns both and passes the same pair to each call; a drag builds on what the call for the
 * press left there. The time step of 0.1 and the view height of 720 are fixed, which lets the
 * expected numbers be worked out by hand.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "mapeditor/MapCameraControl.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::Vector3;
using mapeditor::MapCameraControl;

class MapCameraControlTest : public testsupport::EngineFixture {
 protected:
  MapCameraControlTest() {
    object = engine::GameObject::Create(engine(), "Main Camera");
    camera = &object->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;
  }

  void Run(const Input& input, bool keysMove = true) {
    MapCameraControl::Update(input, *camera, 0.1f, keysMove, 720, posMouse, posCamera);
  }
  Vector3 position() const { return object->transform().position(); }

  std::shared_ptr<engine::GameObject> object;
  engine::Camera* camera = nullptr;
  Vector3 posMouse;
  Vector3 posCamera;
};

TEST_F(MapCameraControlTest, TheWheelZoomsWithinOneToEighty) {
  Input in;
  in.SetMouseScrollDelta(1);
  Run(in);
  // One notch at size 5 takes off 0.6.
  EXPECT_FLOAT_EQ(camera->orthographicSize, 4.4f);
  in.SetMouseScrollDelta(100);
  Run(in);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 1);
  in.SetMouseScrollDelta(-1000);
  Run(in);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 80);
  in.SetMouseScrollDelta(-1);
  Run(in);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 80);
}

TEST_F(MapCameraControlTest, HeldKeysMoveAndTheLaterKeyOfAPairWins) {
  Input in;
  in.SetKey(KeyCode::W, {false, true, false});
  in.SetKey(KeyCode::S, {false, true, false});
  in.SetKey(KeyCode::A, {false, true, false});
  Run(in);
  // Time step 0.1 times size 5, divided by 6: about 0.083 units a call.
  const float step = 0.1f * 5 / 6;
  EXPECT_FLOAT_EQ(position().x, -step);
  EXPECT_FLOAT_EQ(position().y, -step);  // S wins over W
  in.SetKey(KeyCode::D, {false, true, false});
  Run(in);
  // The second call adds one step to the right, which undoes the step left by the first.
  EXPECT_FLOAT_EQ(position().x, 0);  // D wins over A
  // The new editor moves with no keys.
  Run(in, false);
  // Still the two steps from the earlier calls; the third adds none.
  EXPECT_FLOAT_EQ(position().y, -2 * step);
}

TEST_F(MapCameraControlTest, TheMiddleButtonDragsTheMapWithThePointer) {
  object->transform().setPosition({1, 2, -10});
  Input down;
  down.SetMousePosition({400, 300});
  down.SetMouseButton(MapCameraControl::kMiddleButton, {true, true, false});
  // The press only records where pointer and camera start.
  Run(down);
  Input held;
  held.SetMousePosition({472, 228});  // 72 pixels right and down
  held.SetMouseButton(MapCameraControl::kMiddleButton, {false, true, false});
  Run(held);
  // 2 x 5 / 720 units a pixel: the camera goes the other way by one unit each.
  EXPECT_FLOAT_EQ(position().x, 0);
  // 72 pixels x 10 / 720 = 1 unit: x goes from 1 to 0, y from 2 to 3.
  EXPECT_FLOAT_EQ(position().y, 3);
  EXPECT_FLOAT_EQ(position().z, -10);
  Input released;
  released.SetMousePosition({0, 0});
  Run(released);
  // The pointer jumped to the corner, but with no button held the camera stays.
  EXPECT_FLOAT_EQ(position().x, 0);
}

}  // namespace
