/*
 * Checks the GameUtil functions that do geometry for scripts: vector maths, ray casts from a
 * camera or a point, conversions between camera and world, and a few helpers for scene objects. A
 * test builds a small scene in C++, binds the objects it needs as Lua globals and compares the
 * results with positions worked out by hand. The fixture's camera is not the main camera at first;
 * tests of functions that take no camera argument give it the tag and enable it again. Ray results
 * come either through a Lua callback, which fills the global Hits, or as return values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "luabind/Objects.h"
#include "luabind/ScriptVectors.h"
#include "uikit/UILabel.h"
#include "uikit/UIPanel.h"

namespace {

using engine::Vector3;

// A 1280x720 screen and a perspective camera at z = -10 looking along +z, bound as `cam`.
class GameUtilGeometryTest : public scripttest::ScriptFixture {
 protected:
  GameUtilGeometryTest() {
    // With this size the screen's centre is (640, 360), the point that most rays below go through.
    engine().screen().SetResolution(1280, 720);
    cameraObject = engine::GameObject::Create(engine(), "camera");
    cameraObject->transform().setLocalPosition({0, 0, -10});
    camera = &cameraObject->AddComponent<engine::Camera>();
    Bind("cam", camera);
    // Lets a frame pass, so that the camera has started before a test body uses it.
    Frame();
  }
  template <class T>
  void Bind(const char* name, T* object) {
    luabind::PushObject(L(), object);
    lua_setglobal(L(), name);
  }
  // `at` is the centre, so with the default size the front face is half a unit nearer to the
  // camera. The boxes are still hit after the local pointer is gone, because the scene keeps them.
  engine::GameObject& Box(const char* name, Vector3 at, int layer, Vector3 size = {1, 1, 1}) {
    auto go = engine::GameObject::Create(engine(), name);
    go->transform().setLocalPosition(at);
    go->setLayer(layer);
    go->AddComponent<engine::BoxCollider>().setSize(size);
    return *go;
  }

  // Held for the whole test, which keeps the plain pointer `camera` valid.
  std::shared_ptr<engine::GameObject> cameraObject;
  engine::Camera* camera = nullptr;
};

TEST_F(GameUtilGeometryTest, VectorHelpers) {
  // The cases fix the edges: a zero vector gives angle 0, a signed angle is positive anticlockwise
  // and 180 for opposite vectors, and Lerp holds its factor between 0 and 1. DistanceH leaves out
  // the height: from (0, 5, 0) to (3, -7, 4) it sees 3 and 4 and gives 5.
  const struct {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"GameUtil.Vector3Angle(Vector3.New(0, 0, 0), Vector3.New(1, 2, 3))", "0"},
      {"GameUtil.Vector3Angle(Vector3.New(1, 0, 0), Vector3.New(-1, 0, 0))", "180"},
      {"GameUtil.Vector2Angle(Vector2.New(1, 0), Vector2.New(1, 1))", "45"},
      {"GameUtil.Vector2SignedAngle(Vector2.New(1, 0), Vector2.New(0, 1))", "90"},
      {"GameUtil.Vector2SignedAngle(Vector2.New(0, 1), Vector2.New(1, 0))", "-90"},
      {"GameUtil.Vector2SignedAngle(Vector2.New(1, 0), Vector2.New(-1, 0))", "180"},
      {"GameUtil.Vector2Distance(Vector2.New(1, 1), Vector2.New(4, 5))", "5"},
      {"GameUtil.Distance(Vector3.New(1, 2, 3), Vector3.New(1, 2, 3))", "0"},
      {"GameUtil.Distance(Vector3.New(0, 0, 0), Vector3.New(2, 3, 6))", "7"},
      {"GameUtil.DistanceH(Vector3.New(0, 5, 0), Vector3.New(3, -7, 4))", "5"},
      {"GameUtil.Lerp(Vector3.New(0, 0, 0), Vector3.New(2, 4, 6), 0.5)", "Vector3(1.0, 2.0, 3.0)"},
      {"GameUtil.Lerp(Vector3.New(0, 0, 0), Vector3.New(2, 4, 6), 2)", "Vector3(2.0, 4.0, 6.0)"},
      {"GameUtil.Lerp(Vector3.New(1, 1, 1), Vector3.New(2, 4, 6), -1)", "Vector3(1.0, 1.0, 1.0)"},
      {"GameUtil.AngleAxis(90, Vector3.New(0, 1, 0), Vector3.New(1, 0, 0))",
       "Vector3(0.0, 0.0, -1.0)"},
  };
  // Numbers are rounded to three decimals, so float error in an angle does not break a text
  // comparison. Vectors pass through unchanged.
  ASSERT_TRUE(
      Run("function Round(v) if type(v) == 'number' then "
          "return math.floor(v * 1000 + 0.5) / 1000 end return v end"));
  for (const auto& c : cases) {
    EXPECT_EQ(Eval("return Round(" + std::string(c.expression) + ")"), c.expected) << c.expression;
  }
}

TEST_F(GameUtilGeometryTest, RaysReportHitsToTheirCallbackWithinDistanceAndLayer) {
  Box("near", {0, 0, 1}, 8);  // front face 10.5 units from the camera
  Box("far", {0, 0, 20}, 3);
  // Record notes the object's name and the z of the hit point, which shows both what was hit and
  // on which face.
  ASSERT_TRUE(Run(R"(
    Hits = {}
    function Record(collider, point)
      Hits[#Hits + 1] = collider.gameObject.name .. string.format(' %.1f', point.z)
    end
    Centre = Vector3.New(640, 360, 0))"));
  // The distance loses its fraction: 10.9 becomes 10 and falls short of the face at 10.5, while 11
  // reaches it. The next number is one layer, not a mask, so layer 3 finds the far box through the
  // near one. The RaycastAll forms return nothing and report through the callback alone.
  const struct {
    const char* call;
    const char* result;
    const char* hits;
  } cases[] = {
      {"GameUtil.RaycastByScreen(cam, 10.9, 8, Centre, Record)", "false", ""},  // 10 units
      {"GameUtil.RaycastByScreen(cam, 11, 8, Centre, Record)", "true", "near 0.5"},
      {"GameUtil.RaycastByScreen(cam, 100, 3, Centre, Record)", "true", "far 19.5"},
      {"GameUtil.RaycastByScreen(cam, 100, 40, Centre, Record)", "true", "near 0.5"},  // 40 % 32
      {"GameUtil.RaycastByScreen(cam, 100, 4, Centre, Record)", "false", ""},
      {"GameUtil.RaycastByScreen(cam, 100, 8, Vector3.New(10, 10, 0), Record)", "false", ""},
      {"GameUtil.RaycastByViewport(cam, 100, 8, Vector3.New(0.5, 0.5, 0), Record)", "true",
       "near 0.5"},
      {"GameUtil.RaycastAllByScreen(cam, 100, 3, Centre, Record)", "", "far 19.5"},
      {"GameUtil.RaycastAllByScreen(cam, 100, 4, Centre, Record)", "", ""},
  };
  for (const auto& c : cases) {
    // Record appends, so the list is emptied first; otherwise hits from the case before would be
    // counted again.
    ASSERT_TRUE(Run("Hits = {}"));
    EXPECT_EQ(Eval("return " + std::string(c.call)), c.result) << c.call;
    EXPECT_EQ(Eval("return table.concat(Hits, ',')"), c.hits) << c.call;
  }

  // The pointer position for the touch form.
  engine::InputEvent move;
  // RaycastByTouch takes no position and uses the pointer's. The move has to be injected and a
  // frame run before the call.
  move.type = engine::InputEventType::MouseMove;
  move.position = engine::Vector2{640, 360};
  input().Inject(move);
  Frame();
  ASSERT_TRUE(Run("Hits = {}"));
  EXPECT_EQ(Eval("return GameUtil.RaycastByTouch(cam, 100, 8, Record)"), "true");
  EXPECT_EQ(Eval("return table.concat(Hits, ',')"), "near 0.5");
  // A callback that is not a function fails when called; the failure is logged.
  EXPECT_EQ(Eval("return GameUtil.RaycastByTouch(cam, 100, 8, 42)"), "true");
  // The result above is still true, because it says that the ray hit something, not that the
  // callback worked. The failure shows up in the log alone.
  EXPECT_FALSE(capture.Errors().empty());
}

TEST_F(GameUtilGeometryTest, TheIgnoreRaycastLayerIsSkipped) {
  // Layer 2 is the one that is skipped. This box stands in front of the other, so it would be the
  // answer if its layer counted.
  Box("ignored", {0, 0, 0}, 2);
  Box("behind", {0, 0, 5}, 0);
  EXPECT_EQ(Eval("return GameUtil.RaycastIgnoreLayerByScreen(cam, Vector3.New(640, 360, 0))"
                 ".gameObject.name"),
            "behind");
  // A miss gives no value at all, not one nil.
  EXPECT_EQ(Eval("return select('#', GameUtil.RaycastIgnoreLayerByScreen(cam, "
                 "Vector3.New(5, 5, 0)))"),
            "0");
}

TEST_F(GameUtilGeometryTest, GroundDirectionsAndPanningFromACameraLookingDown) {
  // Flat ground on the layer "Plane" with its top at y = 0; the main camera 10 above it.
  Box("ground", {0, -0.5f, 0}, 8, {1000, 1, 1000});
  cameraObject->setTag("MainCamera");
  // Ten units up and turned 90 degrees about x, the camera looks straight down: the top of the
  // screen points to +z and its right side to +x. The directions expected below follow from this.
  cameraObject->transform().setLocalPosition({0, 10, 0});
  cameraObject->transform().setLocalRotation(engine::Quaternion::Euler(90, 0, 0));
  // The camera was first enabled while it had no tag. Switching it off and on takes it through
  // enabling again, now as MainCamera.
  camera->setEnabled(false);
  camera->setEnabled(true);
  EXPECT_EQ(Eval("return GameUtil.GetMainCameraMoveDirection()"),
            "Vector3(1.0, 0.0, 0.0)|Vector3(0.0, 0.0, 1.0)|Vector3(0.0, 0.0, 0.0)");
  EXPECT_EQ(Eval("return GameUtil.GetMainCameraMovePosition(0, 0)"), "Vector3(0.0, 10.0, 0.0)");
  // A drag to the right moves the camera left, so the ground follows the finger.
  const std::string moved = Eval(
      "local p = GameUtil.GetMainCameraMovePosition(100, 0) "
      "return p.x < 0 and p.y == 10 and p.z == 0");
  // Just the direction of the move and the unchanged height are checked, not the distance.
  EXPECT_EQ(moved, "true");
  // The direction has length 2 and still gives the exact point below the start, so it need not be
  // a unit vector.
  EXPECT_EQ(Eval("return GameUtil.RaycastByDirection(Vector3.New(3, 5, 4), Vector3.New(0, -2, 0))"),
            "Vector3(3.0, 0.0, 4.0)");
  // The start is 5 above the ground, so a ray of length 4 ends before it and no value comes back.
  ASSERT_TRUE(Run("GameUtil.SetCameraRayLength(4)"));
  EXPECT_EQ(Eval("return select('#', GameUtil.RaycastByDirection(Vector3.New(3, 5, 4), "
                 "Vector3.New(0, -1, 0)))"),
            "0");
  // Panning past the ground's edge: the second ray misses.
  EXPECT_EQ(Eval("return select('#', GameUtil.GetMainCameraMovePosition(1e6, 0))"), "0");
  // The length holds until it is set again. It is made long here so that the empty results below
  // come from the missing tag and not from a short ray.
  ASSERT_TRUE(Run("GameUtil.SetCameraRayLength(2000)"));
  // Without a main camera, nothing.
  cameraObject->setTag("Untagged");
  EXPECT_EQ(Eval("return GameUtil.GetMainCameraMoveDirection()"), "");
  EXPECT_EQ(Eval("return select('#', GameUtil.GetMainCameraMovePosition(0, 0))"), "0");
}

TEST_F(GameUtilGeometryTest, ConversionsThroughTheCamera) {
  cameraObject->setTag("MainCamera");
  camera->setEnabled(false);
  camera->setEnabled(true);
  // The point lies on the camera's axis, hence the middle of the view. The z is the depth: from
  // -10 to 5 is 15 units.
  EXPECT_EQ(Eval("return GameUtil.WorldToViewportPoint(cam, Vector3.New(0, 0, 5))"),
            "Vector3(0.5, 0.5, 15.0)");
  EXPECT_EQ(Eval("return GameUtil.WorldToScreenPoint(cam, Vector3.New(0, 0, 5))"),
            "Vector3(640.0, 360.0, 15.0)");
  // Turned 90 degrees about y, the camera looks along world +x, so its own (0, 0, 1) becomes (1,
  // 0, 0) and the other way round. The camera's position at z = -10 plays no part in the results:
  // these two functions turn directions and do not move points.
  cameraObject->transform().setLocalRotation(engine::Quaternion::Euler(0, 90, 0));
  ASSERT_TRUE(
      Run("function Rounded(v) local function r(x) return math.floor(x * 1000 + 0.5) / 1000 "
          "end return r(v.x), r(v.y), r(v.z) end"));
  EXPECT_EQ(Eval("return Rounded(GameUtil.CameraToWorld(Vector3.New(0, 0, 1)))"), "1|0|0");
  EXPECT_EQ(Eval("return Rounded(GameUtil.WorldToCamera(Vector3.New(1, 0, 0)))"), "0|0|1");
}

TEST_F(GameUtilGeometryTest, ObjectHelpers) {
  auto holder = engine::GameObject::Create(engine(), "holder");
  auto& renderer = holder->AddComponent<engine::SpriteRenderer>();
  auto& panel = holder->AddComponent<uikit::UIPanel>();
  Bind("renderer", static_cast<engine::Component*>(&renderer));  // its class is not bound
  Bind("panel", static_cast<engine::Component*>(&panel));
  Bind("holder", holder.get());
  // Set before the call, to show that SetSpriteRendererColor adds its color to the block and keeps
  // what is there.
  renderer.propertyBlock.SetColor("_Other", engine::Color::Red);
  ASSERT_TRUE(
      Run("GameUtil.SetSpriteRendererColor(renderer, 0, 0.5, 1, 0.25) "
          "GameUtil.SetClipRegion(panel, 10, -20, 300, 400)"));
  EXPECT_EQ(renderer.propertyBlock.GetColor("_Color"), engine::Color(0, 0.5f, 1, 0.25f));
  EXPECT_EQ(renderer.propertyBlock.GetColor("_Other"), engine::Color::Red);  // kept
  EXPECT_EQ(panel.baseClipRegion, (engine::Vector4{10, -20, 300, 400}));

  auto& label = engine::GameObject::Create(engine(), "label")->AddComponent<uikit::UILabel>();
  label.width = 400;
  label.height = 100;
  label.pivot = uikit::UIWidget::Pivot::TopLeft;
  label.fontSize = 20;  // narrow characters 10 wide
  label.text = "ab[url=shop]cd[/url]e";
  Bind("label", &label);
  // Tags take no width, so "ab" covers x from 0 to 20 and "c" from 20 to 30, with 25 in its
  // middle. The pivot is at the top left, so the first line lies below 0 and y is -5.
  luabind::PushVector3(L(), label.transform().TransformPoint({25, -5, 0}));  // over "c"
  lua_setglobal(L(), "overLink");
  luabind::PushVector3(L(), label.transform().TransformPoint({5, -5, 0}));  // over "a"
  lua_setglobal(L(), "overText");
  // Text outside a link gives an empty string, which is why nothing follows the bar.
  EXPECT_EQ(Eval("return GameUtil.GetUrlAtPosition(label, overLink), "
                 "GameUtil.GetUrlAtPosition(label, overText)"),
            "shop|");

  // Both functions compare the scene object behind the Lua values, so two ways to reach `holder`
  // are equal. Equals is false for plain numbers and strings even when they match, but true for
  // two nils; IsSameSceneObject raises an error for a value that is not an object.
  const struct {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"GameUtil.IsSameSceneObject(holder, holder)", "true"},
      {"GameUtil.IsSameSceneObject(holder, renderer.gameObject)", "true"},
      {"GameUtil.IsSameSceneObject(holder, cam.gameObject)", "false"},
      {"GameUtil.IsSameSceneObject(holder, 1)", "error: Lua traceback:"},
      {"GameUtil.Equals(holder, renderer.gameObject)", "true"},
      {"GameUtil.Equals(holder, cam)", "false"},
      {"GameUtil.Equals(nil, nil)", "true"},
      {"GameUtil.Equals(1, 1)", "false"},
      {"GameUtil.Equals('a', 'a')", "false"},
      {"GameUtil.Equals(holder, nil)", "false"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Eval("return " + std::string(c.expression)), c.expected) << c.expression;
  // The traceback is the whole error.
  EXPECT_NE(Evaluate("local ok, e = pcall(GameUtil.IsSameSceneObject, holder, {}) Result = e")
                .find("stack traceback"),
            std::string::npos);
  // The frame lets the destruction take effect. After it, an object and a component compare as the
  // same, although they were different things while alive.
  holder->Destroy();
  Frame();
  EXPECT_EQ(Eval("return GameUtil.IsSameSceneObject(holder, panel)"), "true");  // both destroyed
}

}  // namespace
