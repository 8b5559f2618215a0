/*
 * Checks which object a screen point resolves to when several lie under it. The tests place
 * colliders at chosen depths, turn a world position on the z = 0 plane into pixels, and compare
 * the object hit with the expected one. They cover sprite transparency, camera order, flat against
 * solid shapes, ray thickness and the separate rule for UI cameras. The raycaster is shared
 * through the engine, so settings changed on it stay in force for the rest of a test.
 */
#include <gtest/gtest.h>

#include "RoutingFixture.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "gesture/ScreenRaycaster.h"
#include "uikit/UIPanel.h"
#include "uikit/UISprite.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using gesture::ScreenRaycaster;

// Pixels per world unit at z = 0 for the fixture's camera.
const float kPx = 360.0f / (10.0f * std::tan(30.0f * 3.14159265f / 180.0f));

// Right only for points on the z = 0 plane: (1, -0.5) maps to about (702, 329). Screen y grows
// upwards.
Vector2 ScreenOf(float x, float y) {
  return {640 + x * kPx, 360 + y * kPx};
}

class ScreenRaycasterTest : public routingtest::RoutingFixture {
 protected:
  // One frame lets the camera component start and register its camera with the shared raycaster,
  // which the tests rely on.
  ScreenRaycasterTest() { Frame(); }
  ScreenRaycaster& caster() { return ScreenRaycaster::Shared(engine()); }
  engine::GameObject* At(Vector2 screen) {
    const auto hit = caster().Raycast(screen);
    return hit ? hit->object : nullptr;
  }
};

TEST_F(ScreenRaycasterTest, SharedOnASurvivingObject) {
  ScreenRaycaster& shared = caster();
  EXPECT_EQ(shared.gameObject().name(), "ScreenRaycaster");
  EXPECT_EQ(&ScreenRaycaster::Shared(engine()), &shared);
  EXPECT_EQ(shared.cameras(), (std::vector<engine::Camera*>{camera}));  // registered at start
  EXPECT_EQ(shared.gameObject().sceneName(), engine().scenes().survivingScene().name());
}

TEST_F(ScreenRaycasterTest, TransparentSpritePixelsLetTheObjectBehindThrough) {
  auto back = Box("back", {0, 0, 3}, nullptr, 6);
  struct Case {
    const char* what;
    Vector3 position;
    Vector2 pivot;
    Vector3 colliderCenter;
  } cases[] = {
      {"centre pivot", {0, 0, 0}, {0.5f, 0.5f}, {0, 0, 0}},
      {"left pivot", {-2, 0, 0}, {0, 0.5f}, {2, 0, 0}},
      {"bottom-left pivot", {-2, -2, 0}, {0, 0}, {2, 2, 0}},
  };
  // Each case moves the object one way and its collider centre the other, so sprite and collider
  // still span -2 to 2 on both axes. The same two points must therefore give the same answers,
  // which needs the pixel lookup to honour the pivot: x = -1 falls in the transparent half, x = 1
  // in the opaque one.
  for (const Case& c : cases) {
    auto front = Box("front", c.position, nullptr);
    front->GetComponent<engine::BoxCollider>()->setCenter(c.colliderCenter);
    front->AddComponent<engine::SpriteRenderer>().sprite =
        routingtest::HalfTransparentSprite(c.pivot);
    EXPECT_EQ(At(ScreenOf(-1, 0.5f)), back.get()) << c.what;          // a transparent pixel
    EXPECT_EQ(At(ScreenOf(1, -0.5f)), front.get()) << c.what;         // an opaque one, nearer
    front->GetComponent<engine::SpriteRenderer>()->sprite = nullptr;  // no sprite: every hit counts
    EXPECT_EQ(At(ScreenOf(-1, 0.5f)), front.get()) << c.what;
    front->Destroy();
  }
  EXPECT_EQ(At(ScreenOf(0, 3.5f)), nullptr);  // beside everything
}

TEST_F(ScreenRaycasterTest, CamerasAreTriedHighestDepthFirst) {
  auto far = Box("far", {0, 0, 5}, nullptr);
  auto topObject = engine::GameObject::Create(engine(), "top camera");
  topObject->transform().setLocalPosition({0, 0, 2});  // beyond the near box
  auto& top = topObject->AddComponent<engine::Camera>();
  top.depth = 5;
  auto near = Box("near", {0, 0, 0}, nullptr);
  caster().AddCamera(top);
  // Repeated adds, including one of the camera already registered at start, must not create
  // duplicate entries.
  caster().AddCamera(top);
  caster().AddCamera(*camera);
  EXPECT_EQ(caster().cameras(), (std::vector<engine::Camera*>{&top, camera}));
  EXPECT_EQ(At({640, 360}), far.get());  // through the deeper camera first
  top.setEnabled(false);
  EXPECT_EQ(At({640, 360}), near.get());
  top.setEnabled(true);
  topObject->SetActive(false);
  EXPECT_EQ(At({640, 360}), near.get());
  topObject->Destroy();
  // After the destroy and this add one entry is left: the destroyed camera is gone and the live
  // one is not doubled.
  caster().AddCamera(*camera);
  EXPECT_EQ(caster().cameras().size(), 1u);
}

TEST_F(ScreenRaycasterTest, OrthographicCamerasFindFlatShapesFirst) {
  camera->orthographic = true;
  camera->orthographicSize = 5;
  auto box = Box("box", {0, 0, 0}, nullptr);
  auto flat = engine::GameObject::Create(engine(), "flat");
  // The circle is 5 units behind the box, so it can win only because flat shapes are looked for
  // first, not by distance.
  flat->transform().setLocalPosition({0, 0, 5});
  flat->AddComponent<engine::CircleCollider2D>().radius = 1;
  EXPECT_EQ(At({640, 360}), flat.get());
  flat->setLayer(3);
  caster().IgnoreLayerMask = 1u << 3;
  EXPECT_EQ(At({640, 360}), box.get());
  caster().UsePhysics2D = false;
  // Back on a layer the mask lets through, so only the 2D switch can be what hides the circle now.
  flat->setLayer(0);
  EXPECT_EQ(At({640, 360}), box.get());
}

TEST_F(ScreenRaycasterTest, ThickRaysCatchWhatThinOnesMiss) {
  auto small = Box("small", {1.5f, 0, 0}, nullptr, 1);  // spans x 1..2
  EXPECT_EQ(At(ScreenOf(0.8f, 0)), nullptr);
  // The thin ray passes 0.2 to the left of the box, and a radius of 0.5 bridges that gap. The
  // reported point is the contact on the box's edge at x = 1, not a point on the ray at 0.8.
  caster().RayThickness = 1;  // a sphere of radius 0.5
  EXPECT_EQ(At(ScreenOf(0.8f, 0)), small.get());
  const auto hit = caster().Raycast(ScreenOf(0.8f, 0));
  EXPECT_NEAR(hit->point.x, 1.0f, 1e-3f);
}

TEST_F(ScreenRaycasterTest, OnAUICameraTheHigherRaycastDepthWins) {
  camera->cullingMask = ScreenRaycaster::kUILayerMask;
  auto panel = engine::GameObject::Create(engine(), "panel");
  panel->setLayer(5);
  panel->AddComponent<uikit::UIPanel>();
  auto nearLow = routingtest::UIWidgetAt(*panel, "nearLow", 0, 1);
  auto farHigh = routingtest::UIWidgetAt(*panel, "farHigh", 5, 2);
  auto other = Box("other layer", {0, 0, -1}, nullptr);  // not on the UI layer: never seen
  EXPECT_EQ(At({640, 360}), farHigh.get());
  farHigh->GetComponent<uikit::UISprite>()->color.a = 0;  // invisible widgets do not count
  EXPECT_EQ(At({640, 360}), nearLow.get());
  // The widget's collider is still in place, but without an enabled, visible widget it no longer
  // counts as a hit on a UI camera.
  nearLow->GetComponent<uikit::UISprite>()->setEnabled(false);
  EXPECT_EQ(At({640, 360}), nullptr);  // and the rule of other cameras does not apply
}

}  // namespace
