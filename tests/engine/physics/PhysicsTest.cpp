/*
 * Checks the answers of the physics queries against distances, points and normals worked out by
 * hand. Each test places a few shapes with Make and then asks for the nearest hit, all hits, a
 * sphere cast or a 2D point test. Many of them share one ray along z, so an expected distance
 * follows directly from where a shape's front surface lies. Where a test changes a shape between
 * queries, the next query must already see the change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::GameObject;
using engine::Physics;
using engine::Quaternion;
using engine::Ray;
using engine::Vector2;
using engine::Vector3;

constexpr float kInf = Physics::kInfinity;

class PhysicsTest : public testsupport::EngineFixture {
 protected:
  // Position and layer are set before the component is added, so the collider never exists at a
  // default place. Calls to Make therefore also fix the enable order that RaycastAll reports.
  template <class C>
  C& Make(Vector3 position, int layer = 0, const char* name = "shape") {
    auto go = GameObject::Create(engine(), name);
    go->transform().setLocalPosition(position);
    go->setLayer(layer);
    return go->AddComponent<C>();
  }
  Physics& physics() { return engine().physics(); }
  // Starts at z -10 and looks along +z, so a surface at z is hit at distance z + 10: the front of
  // a unit box at the origin, z -0.5, gives 9.5.
  const Ray down_z{{0, 0, -10}, {0, 0, 1}};
};

TEST_F(PhysicsTest, NearestHitWithinDistanceAndMask) {
  auto& near = Make<engine::BoxCollider>({0, 0, 0}, 0, "near");
  // Its front face is at z 4.5, distance 14.5. It is hit only when the mask leaves out the nearer
  // box on layer 0.
  auto& far = Make<engine::BoxCollider>({0, 0, 5}, 3, "far");
  struct Case {
    float maxDistance;
    std::uint32_t mask;
    engine::Collider* expected;
    float distance;
  } cases[] = {
      {kInf, Physics::kAllLayers, &near, 9.5f},
      {9.5f, Physics::kAllLayers, &near, 9.5f},  // the limit itself counts
      {9.4f, Physics::kAllLayers, nullptr, 0},
      {kInf, 1u << 3, &far, 14.5f},
      {kInf, ~(1u << 3), &near, 9.5f},
      {kInf, 1u << 4, nullptr, 0},
      {-1, Physics::kAllLayers, nullptr, 0},
  };
  for (const Case& c : cases) {
    const auto hit = physics().Raycast(down_z, c.maxDistance, c.mask, true);
    ASSERT_EQ(hit.has_value(), c.expected != nullptr) << c.maxDistance << " " << c.mask;
    if (!hit) continue;
    EXPECT_EQ(hit->collider, c.expected);
    EXPECT_FLOAT_EQ(hit->distance, c.distance);
    // The normal points back against the ray, and the hit point is the ray's start plus the
    // distance: 9.5 gives z -0.5.
    EXPECT_TRUE(engine::ApproxEqual(hit->normal, {0, 0, -1}));
    EXPECT_TRUE(engine::ApproxEqual(hit->point, {0, 0, c.distance - 10}));
  }
}

// The far box is made first, so it leads the list although the trigger is nearer, 9.5 against
// 14.5.
TEST_F(PhysicsTest, AllHitsInEnableOrderAndTriggerChoice) {
  auto& far = Make<engine::BoxCollider>({0, 0, 5}, 0, "far");
  auto& trigger = Make<engine::SphereCollider>({0, 0, 0}, 0, "trigger");
  trigger.isTrigger = true;
  // Spans x 2.5 to 3.5, off the ray, so it must not be listed.
  Make<engine::BoxCollider>({3, 0, 0}, 0, "aside");
  auto all = physics().RaycastAll(down_z, kInf, Physics::kAllLayers, true);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider, &far);
  EXPECT_EQ(all[1].collider, &trigger);
  all = physics().RaycastAll(down_z, kInf, Physics::kAllLayers, false);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].collider, &far);
  EXPECT_EQ(physics().Raycast(down_z, kInf, Physics::kAllLayers, true)->collider, &trigger);
  // A distance of 5 ends at z -5, short of both shapes.
  EXPECT_TRUE(physics().RaycastAll(down_z, 5, Physics::kAllLayers, true).empty());
}

// Three boxes stand in front of d, each taken out in another way. Once b is active again it is the
// nearest, which shows that leaving was not final.
TEST_F(PhysicsTest, DisabledInactiveAndDestroyedCollidersAreNotHit) {
  auto& a = Make<engine::BoxCollider>({0, 0, 0});
  auto& b = Make<engine::BoxCollider>({0, 0, 2});
  auto& c = Make<engine::BoxCollider>({0, 0, 4});
  auto& d = Make<engine::BoxCollider>({0, 0, 6});
  a.setEnabled(false);
  b.gameObject().SetActive(false);
  c.gameObject().Destroy();
  EXPECT_EQ(physics().Raycast(down_z, kInf, Physics::kAllLayers, true)->collider, &d);
  b.gameObject().SetActive(true);
  EXPECT_EQ(physics().Raycast(down_z, kInf, Physics::kAllLayers, true)->collider, &b);
}

TEST_F(PhysicsTest, ScaledAndTurnedShapes) {
  // A unit box stretched to 2 along its x, turned so that its x lies along the world z.
  auto& box = Make<engine::BoxCollider>({0, 0, 0});
  // Half the stretched length, 1, now lies along z, so the front is at z -1 and the distance 9.
  // Losing either the scale or the turn would give 9.5.
  box.transform().setLocalScale({2, 1, 1});
  box.transform().setLocalRotation(Quaternion::Euler(0, 90, 0));
  auto hit = physics().Raycast(down_z, kInf, Physics::kAllLayers, true);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);
  EXPECT_TRUE(engine::ApproxEqual(hit->normal, {0, 0, -1}, 1e-4f));
  // Removed so that the next shape is alone on the ray.
  box.gameObject().Destroy();

  auto& sphere = Make<engine::SphereCollider>({0, 0, 0});
  // The scale along the ray is only 1, yet the distance is 9: the largest axis scale sets the
  // radius in every direction.
  sphere.transform().setLocalScale({1, 2, 1});  // world radius 0.5 * 2
  hit = physics().Raycast(down_z, kInf, Physics::kAllLayers, true);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);
  // A box with a zero size along one axis is flat but still hit face-on.
  sphere.gameObject().Destroy();
  auto& flat = Make<engine::BoxCollider>({0, 0, 0});
  // Front and back both lie at z 0, giving distance 10.
  flat.setSize({1, 1, 0});
  hit = physics().Raycast(down_z, kInf, Physics::kAllLayers, true);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 10.0f, 1e-4f);
}

// Both shapes are centred on the ray's start. Their far sides, where the ray leaves them, must not
// count as hits either.
TEST_F(PhysicsTest, RaysStartingInsideAShapeDoNotHitIt) {
  Make<engine::BoxCollider>({0, 0, -10});
  Make<engine::SphereCollider>({0, 0, -10});
  auto& beyond = Make<engine::BoxCollider>({0, 0, 0});
  EXPECT_EQ(physics().Raycast(down_z, kInf, Physics::kAllLayers, true)->collider, &beyond);
}

TEST_F(PhysicsTest, HitsFollowMovesOfTheBoxItsParentAndItsFields) {
  auto parent = GameObject::Create(engine(), "parent");
  auto& box = Make<engine::BoxCollider>({0, 0, 0});
  box.transform().SetParent(&parent->transform(), false);
  // -1 stands for no hit, as no real distance is negative.
  const auto distance = [&]() -> float {
    const auto hit = physics().Raycast(down_z, kInf, Physics::kAllLayers, true);
    return hit ? hit->distance : -1.0f;
  };
  // Each change is followed by a query, so stale bounds from the one before would show. The front
  // face goes from z -0.5 to 1.5, back to -0.5, to -1.5 when the box gets 3 deep, and to -0.5 when
  // its centre shifts by 1.
  EXPECT_FLOAT_EQ(distance(), 9.5f);
  box.transform().setLocalPosition({0, 0, 2});
  EXPECT_FLOAT_EQ(distance(), 11.5f);
  parent->transform().setLocalPosition({0, 0, -2});
  EXPECT_FLOAT_EQ(distance(), 9.5f);
  box.setSize({1, 1, 3});
  EXPECT_FLOAT_EQ(distance(), 8.5f);
  box.setCenter({0, 0, 1});
  EXPECT_FLOAT_EQ(distance(), 9.5f);
  parent->transform().setLocalScale({1, 1, 2});  // centre at z 4, 6 deep: from z 1
  EXPECT_FLOAT_EQ(distance(), 11.0f);
  parent->transform().setLocalPosition({5, 0, 0});  // beside the ray
  EXPECT_FLOAT_EQ(distance(), -1.0f);
}

// The distance of a sphere cast is how far the sphere's centre travels, not how far the contact
// point is. Against the face that is 10 - 0.5 - 1 = 8.5.
TEST_F(PhysicsTest, SphereCastContacts) {
  auto& box = Make<engine::BoxCollider>({0, 0, 0});
  struct Case {
    float x;  // offset of the cast from the box's centre line
    float radius;
    bool hits;
    float distance;
    Vector3 point;
  } cases[] = {
      {0, 1, true, 8.5f, {0, 0, -0.5f}},                                // face
      {1.2f, 1, true, 10 - 0.5f - std::sqrt(0.51f), {0.5f, 0, -0.5f}},  // edge
      {1.6f, 1, false, 0, {}},
      {1.2f, 0, false, 0, {}},  // a plain ray misses
  };
  for (const Case& c : cases) {
    const auto hit = physics().SphereCast(Ray({c.x, 0, -10}, {0, 0, 1}), c.radius, kInf,
                                          Physics::kAllLayers, true);
    ASSERT_EQ(hit.has_value(), c.hits) << c.x << " " << c.radius;
    if (!hit) continue;
    EXPECT_EQ(hit->collider, &box);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_TRUE(engine::ApproxEqual(hit->point, c.point, 1e-4f));
  }
  // Corner: the cast centre passes (1, 1) off the axis; contact at the corner (0.5, 0.5, -0.5).
  const auto corner =
      physics().SphereCast(Ray({1, 1, -10}, {0, 0, 1}), 1, kInf, Physics::kAllLayers, true);
  ASSERT_TRUE(corner);
  // The centre passes (0.5, 0.5) from the corner, a squared distance of 0.5, which leaves sqrt(1 -
  // 0.5) along z.
  EXPECT_NEAR(corner->distance, 9.5f - std::sqrt(0.5f), 1e-4f);
  EXPECT_TRUE(engine::ApproxEqual(corner->point, {0.5f, 0.5f, -0.5f}, 1e-4f));
  box.gameObject().Destroy();

  auto& sphere = Make<engine::SphereCollider>({0, 0, 0});
  const auto hit =
      physics().SphereCast(Ray({0.6f, 0, -10}, {0, 0, 1}), 0.5f, kInf, Physics::kAllLayers, true);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &sphere);
  // The two radii add up to 1. With 0.6 sideways the centres touch 0.8 apart along z, so the cast
  // stops at z -0.8 after 9.2, and the contact is midway between the centres.
  EXPECT_NEAR(hit->distance, 9.2f, 1e-4f);
  EXPECT_TRUE(engine::ApproxEqual(hit->point, {0.3f, 0, -0.4f}, 1e-4f));
  // Overlapping at the start: not reported.
  EXPECT_FALSE(
      physics().SphereCast(Ray({0, 0, -0.9f}, {0, 0, 1}), 0.5f, kInf, Physics::kAllLayers, true));
  // The sphere lies on this ray, so only the negative radius makes the cast miss.
  EXPECT_FALSE(physics().SphereCast(down_z, -1, kInf, Physics::kAllLayers, true));
}

TEST_F(PhysicsTest, PointTestsIn2D) {
  auto& box = Make<engine::BoxCollider2D>({10, 0, 0}, 1);
  box.size = {2, 2};
  // Turned by 45 degrees, the square reaches 1.41 along x and y instead of 1, so 1.3 is inside.
  // The point 0.9, 0.9 from its centre would be inside the unturned square, but is now outside.
  box.transform().setLocalRotation(Quaternion::Euler(0, 0, 45));
  auto& circle = Make<engine::CircleCollider2D>({-10, 0, 5}, 2);
  // The larger of the x and y scales counts: 0.5 * 3 = 1.5. That is why the point 1.5 away along x
  // still hits, where the x scale alone would give 1.
  circle.transform().setLocalScale({2, 3, 1});  // world radius 1.5
  struct Case {
    Vector2 point;
    std::uint32_t mask;
    engine::Collider2D* expected;
  } cases[] = {
      {{11.3f, 0}, Physics::kAllLayers, &box},  // inside only because the square is turned
      {{10, 1.3f}, Physics::kAllLayers, &box},
      {{10.9f, 0.9f}, Physics::kAllLayers, nullptr},
      {{11.3f, 0}, 1u << 2, nullptr},
      {{-10, 1.4f}, Physics::kAllLayers, &circle},
      {{-10, 1.6f}, Physics::kAllLayers, nullptr},
      {{-8.5f, 0}, 1u << 2, &circle},  // the edge counts
      {{NAN, 0}, Physics::kAllLayers, nullptr},
  };
  // The answer is a pointer, null when nothing contains the point; a NaN coordinate is inside
  // nothing.
  for (const Case& c : cases)
    EXPECT_EQ(physics().OverlapPoint(c.point, c.mask), c.expected) << c.point.x << "," << c.point.y;
  // 3D rays do not see 2D shapes.
  EXPECT_FALSE(physics().Raycast(Ray({10, 0, -10}, {0, 0, 1}), kInf, Physics::kAllLayers, true));
}

}  // namespace
