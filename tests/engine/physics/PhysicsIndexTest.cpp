// The physics' candidate index (per-layer lists, bounds kept from transform changes, the grid
// for rays along z) never changes an answer: every query agrees with casting at every enabled
// collider of the masked layers one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::Quaternion;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;

// Holds a scene of 41 colliders and two ways to ask it the same question: Expected casts at the
// colliders in a plain loop, and ExpectAgreement compares that with what Physics answers.
class PhysicsIndexTest : public testsupport::EngineFixture {
 public:
  PhysicsIndexTest() {
    parent_ = GameObject::Create(engine(), "parent");
    // Boxes and spheres on layers 0 and 5, overlapping, some turned, scaled, under a parent or
    // triggers: enough of them for the grid.
    for (int i = 0; i < 40; ++i) {
      // Every third object (0, 3, ... 39, fourteen in all) hangs under parent_. The local pointer
      // ends with each pass, and the tests go on with the raw collider pointers in colliders_.
      auto go = GameObject::Create(engine(), "s" + std::to_string(i), i % 3 == 0 ? parent_.get() : nullptr);
      go->setLayer(i % 2 == 0 ? 0 : 5);
      // x runs from -9 to 8.55, y from -6 to 5.2 and z from -2 to 2, so the shapes start inside
      // the area ExpectAgreement sweeps, x -12 to 12 and y -8 to 8.
      go->transform().setLocalPosition({-9.0f + 0.45f * static_cast<float>(i),
                                        -6.0f + 0.7f * static_cast<float>(i % 17),
                                        static_cast<float>(i % 5) - 2});
      if (i % 4 == 1) go->transform().setLocalRotation(Quaternion::Euler(0, 0, 30));
      // For 9 and 37 both rotation rules match, and this later one replaces the turn about z.
      if (i % 7 == 2) go->transform().setLocalRotation(Quaternion::Euler(45, 20, 0));
      if (i % 5 == 3) go->transform().setLocalScale({1.5f, 0.5f, 2});
      Collider* c = nullptr;
      // Spheres are 5, 11, 17, 23, 29 and 35, with radii alternating between 0.5 and 0.7. The
      // steps below cast entries of colliders_ back to their type by index, so they depend on this
      // rule.
      if (i % 6 == 5) {
        auto& s = go->AddComponent<engine::SphereCollider>();
        s.setRadius(0.4f + 0.1f * static_cast<float>(i % 4));
        c = &s;
      } else {
        auto& b = go->AddComponent<engine::BoxCollider>();
        b.setSize({1.0f + 0.3f * static_cast<float>(i % 3), 0.8f + 0.5f * static_cast<float>(i % 4), 1});
        c = &b;
      }
      // Triggers are 4, 13, 22 and 31, two on layer 0 and two on layer 5, so the trigger choice
      // matters under either mask.
      c->isTrigger = i % 9 == 4;
      colliders_.push_back(c);
    }
    // A wide floor under everything.
    auto floor = GameObject::Create(engine(), "floor");
    floor->transform().setLocalPosition({0, 0, 6});
    auto& f = floor->AddComponent<engine::BoxCollider>();
    // Even the most slanted perspective ray meets the floor: it goes 12 sideways for 10 forward,
    // so at the front face (z 5.5, 35.5 from its start) it is at x 42.6, within the half width of
    // 50.
    f.setSize({100, 100, 1});
    colliders_.push_back(&f);
  }

  // The answers of casting at every enabled collider of the masked layers.
  std::vector<RaycastHit> Expected(const Ray& ray, float maxDistance, std::uint32_t mask,
                                   bool triggers) {
    std::vector<RaycastHit> hits;
    for (Collider* c : colliders_) {
      // destroyed() comes first, so a destroyed collider is skipped before its state or its game
      // object is asked for.
      if (c->destroyed() || !c->isActiveAndEnabled() || (c->isTrigger && !triggers) ||
          !engine::LayerInMask(c->gameObject().layer(), mask))
        continue;
      if (auto hit = c->Cast(ray, 0, maxDistance)) hits.push_back(*hit);
    }
    return hits;
  }

  // Floats are compared exactly: the index may decide which colliders are cast at, but not change
  // the numbers of a hit.
  static bool Same(const RaycastHit& a, const RaycastHit& b) {
    return a.collider == b.collider && a.distance == b.distance && a.point == b.point &&
           a.normal == b.normal;
  }

  // Casts 1275 rays (25 by 17 points, three rays each) with four masks and both trigger choices. A
  // failed ASSERT leaves only this function, so the test still goes on to its next step.
  void ExpectAgreement(const std::string& step) {
    std::vector<Ray> rays;
    for (int gx = 0; gx <= 24; ++gx)
      for (int gy = 0; gy <= 16; ++gy) {
        const Vector3 at{-12.0f + static_cast<float>(gx), -8.0f + static_cast<float>(gy), -20};
        rays.emplace_back(at, Vector3{0, 0, 1});                          // an orthographic view
        rays.emplace_back(Vector3{at.x, at.y, 20}, Vector3{0, 0, -1});    // from behind
        rays.emplace_back(Vector3{0, 0, -30}, at - Vector3{0, 0, -30});   // a perspective view
      }
    // None of the forty shapes starts on layer 7; later steps move some there.
    const std::uint32_t masks[] = {Physics::kAllLayers, 1u << 0, 1u << 5, 1u << 7};
    for (const Ray& ray : rays)
      for (const std::uint32_t mask : masks)
        for (const bool triggers : {true, false}) {
          const auto want = Expected(ray, 1000, mask, triggers);
          auto got = engine().physics().RaycastAll(ray, 1000, mask, triggers);
          // A collider gives at most one hit, so equal counts plus every expected hit found mean
          // the same set. Order is left to the other test.
          ASSERT_EQ(got.size(), want.size()) << step << " at " << ray.origin().x << ","
                                             << ray.origin().y << " mask " << mask;
          // The same hits, bit for bit.
          for (const RaycastHit& w : want)
            EXPECT_TRUE(std::any_of(got.begin(), got.end(),
                                    [&](const RaycastHit& g) { return Same(g, w); }))
                << step << ": missing " << w.collider->gameObject().name();
          const auto nearest = engine().physics().Raycast(ray, 1000, mask, triggers);
          ASSERT_EQ(nearest.has_value(), !want.empty()) << step;
          if (nearest) {
            const auto best = std::min_element(
                want.begin(), want.end(),
                [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
            // Only the distance is compared, so either collider may win a tie.
            EXPECT_EQ(nearest->distance, best->distance) << step;
          }
        }
  }

  std::shared_ptr<GameObject> parent_;
  // Entry i comes from pass i of the constructor's loop and entry 40 is the floor. Entries stay
  // after Destroy, which keeps the indices in the steps valid.
  std::vector<Collider*> colliders_;
};

// Each step changes the scene the earlier ones left and is followed by a full round of queries, so
// a change always meets an index that has already answered for the former state.
TEST_F(PhysicsIndexTest, QueriesAgreeWithCastingAtEveryColliderAsTheSceneChanges) {
  struct Step {
    const char* name;
    std::function<void(PhysicsIndexTest&)> change;
  };
  const auto box = [](PhysicsIndexTest& t, int i) -> engine::BoxCollider& {
    return *static_cast<engine::BoxCollider*>(t.colliders_[static_cast<std::size_t>(i)]);
  };
  const std::vector<Step> steps = {
      {"as built", [](PhysicsIndexTest&) {}},
      {"objects moved",
       [](PhysicsIndexTest& t) {
         t.colliders_[1]->transform().setLocalPosition({4, 4, 0});
         t.colliders_[2]->transform().Translate({-3, 1, 0});
       }},
      {"parent moved and turned",
       [](PhysicsIndexTest& t) {
         // Only parent_ is touched; its children must be found at their new places though none of
         // their own setters ran.
         t.parent_->transform().setLocalPosition({2, -1, 1});
         t.parent_->transform().setLocalRotation(Quaternion::Euler(0, 0, 15));
       }},
      {"disabled and deactivated",
       [](PhysicsIndexTest& t) {
         // Three ways out of the queries: the component, its object, and a parent that takes its
         // whole subtree along.
         t.colliders_[4]->setEnabled(false);
         t.colliders_[7]->gameObject().SetActive(false);
         t.parent_->SetActive(false);
       }},
      {"layers changed",
       [](PhysicsIndexTest& t) {
         t.colliders_[8]->gameObject().setLayer(5);
         // 9 is a child of parent_, which is still inactive, so it changes layer while out of play
         // and must come back on the new one.
         t.colliders_[9]->gameObject().setLayer(7);
       }},
      {"resized",
       [&](PhysicsIndexTest& t) {
         // No transform changes in this step, so the bounds must follow the shapes' own fields
         // too.
         box(t, 10).setSize({8, 3, 1});
         box(t, 14).setCenter({2, 2, 0});
         static_cast<engine::SphereCollider*>(t.colliders_[11])->setRadius(3);
       }},
      {"enabled again, now last in enable order",
       [](PhysicsIndexTest& t) {
         t.colliders_[4]->setEnabled(true);
         t.parent_->SetActive(true);
         t.colliders_[7]->gameObject().SetActive(true);
       }},
      {"moved after a query and reparented",
       [](PhysicsIndexTest& t) {
         // 12 gets a new parent and then moves only because 13 does.
         t.colliders_[12]->transform().SetParent(&t.colliders_[13]->transform(), true);
         t.colliders_[13]->transform().setLocalPosition({-5, -5, 0});
       }},
      {"destroyed", [](PhysicsIndexTest& t) { t.colliders_[16]->gameObject().Destroy(); }},
      // Leaving colliders give their places up only at the next query or once most have left:
      // both while the lists still hold the ones that left.
      {"most disabled at once, some moved while disabled",
       [](PhysicsIndexTest& t) {
         // Takes out 23 of the 40 colliders left after the destroyed step, more than half.
         for (int i = 17; i < 40; ++i) t.colliders_[static_cast<std::size_t>(i)]->setEnabled(false);
         t.colliders_[20]->transform().setLocalPosition({1, 1, 0});
         t.colliders_[21]->gameObject().setLayer(7);
       }},
      {"enabled again, one more left and one came back before a query",
       [](PhysicsIndexTest& t) {
         // Brings back the twelve odd ones, among them 21 on its new layer 7; 20 stays disabled at
         // its new place.
         for (int i = 17; i < 40; i += 2) t.colliders_[static_cast<std::size_t>(i)]->setEnabled(true);
         t.colliders_[3]->setEnabled(false);
         t.colliders_[5]->setEnabled(false);
         t.colliders_[5]->setEnabled(true);
         // 19 is on layer 5 already, so this must change nothing.
         t.colliders_[19]->gameObject().setLayer(5);
         t.colliders_[22]->gameObject().Destroy();
       }},
  };
  for (const Step& step : steps) {
    step.change(*this);
    ExpectAgreement(step.name);
  }
}

// RaycastAll must merge the layers into one enable order: neither layer after layer nor by
// distance.
TEST_F(PhysicsIndexTest, HitsOfSeveralLayersComeInEnableOrder) {
  colliders_[0]->setEnabled(false);
  colliders_[0]->setEnabled(true);  // now enabled last
  // Every collider under one point, on alternating layers.
  std::vector<Collider*> stack;
  for (int i = 0; i < 12; ++i) {
    auto go = GameObject::Create(engine(), "stack");
    go->setLayer(i % 2 == 0 ? 3 : 4);
    // Boxes 0.5 deep at whole z values leave gaps, so the ray enters twelve separate shapes.
    go->transform().setLocalPosition({30, 30, static_cast<float>(i)});
    auto& b = go->AddComponent<engine::BoxCollider>();
    b.setSize({0.5f, 0.5f, 0.5f});
    stack.push_back(&b);
  }
  stack[2]->setEnabled(false);
  stack[2]->setEnabled(true);
  // Expected order is 0, 1, 3 to 11, then 2: the box enabled again goes last although it is the
  // third nearest.
  std::vector<Collider*> want = stack;
  want.erase(want.begin() + 2);
  want.push_back(stack[2]);
  const auto hits = engine().physics().RaycastAll(Ray({30, 30, -10}, {0, 0, 1}), 1000,
                                                  (1u << 3) | (1u << 4), true);
  std::vector<Collider*> got;
  for (const RaycastHit& h : hits) got.push_back(h.collider);
  EXPECT_EQ(got, want);
}

}  // namespace
