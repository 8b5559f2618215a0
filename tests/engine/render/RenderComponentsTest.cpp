/*
 * Checks that render components can be filled from JSON templates, that bad field data is refused
 * with logged errors, and that ordered lists inside and across components keep their order. The
 * fixture registers the component types, which Templates::Build needs to turn type names into
 * components, and captures the log so a test can count errors. Counts add up over a whole test, so
 * a later check includes what earlier steps logged. The last test follows the engine-wide list of
 * drawables by applying the same changes to a plain vector and comparing the two.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/render/Animation.h"
#include "engine/render/Drawable.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"

namespace {

using engine::Color;
using engine::Vector3;

class RenderComponents : public testsupport::EngineFixture {
 protected:
  // Members are constructed before this body runs, so the capture is already listening during
  // registration.
  RenderComponents() { engine::RegisterRenderComponents(engine().registry()); }
  testsupport::LogCapture capture;
};

TEST_F(RenderComponents, TemplatesConfigureLinesAndAnimations) {
  const auto node = nlohmann::json::parse(R"({"name": "fx", "components": [
      {"type": "LineRenderer", "fields": {"startWidth": 0.5, "endWidth": 2, "useWorldSpace": false,
                                          "startColor": [1, 0, 0], "endColor": [0, 0, 1, 0.5],
                                          "positions": [[0, 0, 0], [1, 2, 3], [4, 5, 6]]}},
      {"type": "Animation", "fields": {"clips": ["idle", "run", "idle", "jump"]}}]})");
  auto object = engine::Templates::Build(engine(), node);
  auto* line = object->GetComponent<engine::LineRenderer>();
  ASSERT_NE(line, nullptr);
  EXPECT_FLOAT_EQ(line->startWidth, 0.5f);
  EXPECT_FLOAT_EQ(line->endWidth, 2);
  EXPECT_FALSE(line->useWorldSpace);
  // Three numbers make an opaque colour: the missing alpha becomes 1. The four-number endColor
  // keeps its own 0.5.
  EXPECT_EQ(line->startColor, Color(1, 0, 0, 1));
  EXPECT_EQ(line->endColor, Color(0, 0, 1, 0.5f));
  EXPECT_EQ(line->positions(), (std::vector<Vector3>{{0, 0, 0}, {1, 2, 3}, {4, 5, 6}}));
  auto* animation = object->GetComponent<engine::Animation>();
  ASSERT_NE(animation, nullptr);
  // The second "idle" is dropped and the first keeps its place.
  EXPECT_EQ(animation->stateNames(), (std::vector<std::string>{"idle", "run", "jump"}));
  EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(RenderComponents, BadFieldsAreLoggedAndLeaveTheDefaults) {
  const auto node = nlohmann::json::parse(R"({"components": [
      {"type": "LineRenderer", "fields": {"startColor": [1, "x", 0], "positions": [[1, 2]]}},
      {"type": "Animation", "fields": {"clips": ["a", 3]}}]})");
  auto object = engine::Templates::Build(engine(), node);
  // A bad field is refused whole: the valid 1 before "x" is not applied, and below, clip "a" is
  // not kept although only the 3 after it is wrong. That gives one error for each of the three
  // fields.
  EXPECT_EQ(object->GetComponent<engine::LineRenderer>()->startColor, Color::White);
  EXPECT_EQ(object->GetComponent<engine::LineRenderer>()->positionCount(), 0);
  EXPECT_EQ(object->GetComponent<engine::Animation>()->GetClipCount(), 0);
  EXPECT_EQ(capture.Errors().size(), 3u);
}

TEST_F(RenderComponents, TemplatesConfigureParticlesAllOrNothing) {
  const auto node = nlohmann::json::parse(R"({"components": [
      {"type": "ParticleRenderer", "fields": {"sortingOrder": 3, "particles": [
          {"position": [1, 2, 3], "size": 0.5, "color": [1, 0, 0]}, {}]}}]})");
  auto object = engine::Templates::Build(engine(), node);
  const auto* particles = object->GetComponent<engine::ParticleRenderer>();
  ASSERT_NE(particles, nullptr);
  EXPECT_EQ(particles->sortingOrder, 3);
  ASSERT_EQ(particles->particles.size(), 2u);
  EXPECT_EQ(particles->particles[0].position, (Vector3{1, 2, 3}));
  EXPECT_FLOAT_EQ(particles->particles[0].size, 0.5f);
  EXPECT_EQ(particles->particles[0].color, Color::Red);
  // The empty object is a valid particle made of defaults, with size 1.
  EXPECT_FLOAT_EQ(particles->particles[1].size, 1);
  EXPECT_TRUE(capture.Errors().empty());

  const auto bad = nlohmann::json::parse(R"({"components": [{"type": "ParticleRenderer",
      "fields": {"particles": [{"size": 2}, {"position": [1, 2]}]}}]})");
  auto other = engine::Templates::Build(engine(), bad);
  // The first particle is valid by itself, but the two-number position in the second discards the
  // list. The field logs one error, not one per particle.
  EXPECT_TRUE(other->GetComponent<engine::ParticleRenderer>()->particles.empty());
  EXPECT_EQ(capture.Errors().size(), 1u);
}

TEST_F(RenderComponents, LinePointsFollowTheCountAndRejectBadIndices) {
  auto object = engine::GameObject::Create(engine(), "line");
  auto& line = object->AddComponent<engine::LineRenderer>();
  line.setPositionCount(2);
  // A count of 2 makes 0 and 1 the valid indices; index 2 is one past the end and must leave point
  // 1 alone.
  line.SetPosition(1, {1, 2, 3});
  line.SetPosition(2, {9, 9, 9});
  EXPECT_EQ(line.GetPosition(1), Vector3(1, 2, 3));
  EXPECT_EQ(line.GetPosition(-1), Vector3());
  line.setPositionCount(-4);
  EXPECT_EQ(line.positionCount(), 0);
  // Three calls above are out of range but only two errors are expected in total, so refusing a
  // value and logging it are not the same thing here.
  EXPECT_EQ(capture.Errors().size(), 2u);
}

TEST_F(RenderComponents, AnimationStatesKeepTheirOrder) {
  auto object = engine::GameObject::Create(engine(), "anim");
  auto& animation = object->AddComponent<engine::Animation>();
  // The repeated "a" adds nothing, leaving b, a, c. One removal therefore takes the name out
  // entirely, and adding it again puts it last.
  for (const char* name : {"b", "a", "c", "a"}) animation.AddClip(name);
  animation.RemoveClip("a");
  animation.AddClip("a");
  EXPECT_EQ(animation.stateNames(), (std::vector<std::string>{"b", "c", "a"}));
}

// The drawables the renderer walks: enabled ones in the order they were enabled, through
// disabling, enabling again, destroying and most of them leaving at once.
TEST_F(RenderComponents, DrawablesAreListedInEnableOrder) {
  std::vector<std::shared_ptr<engine::GameObject>> objects;
  std::vector<engine::SpriteRenderer*> views;
  for (int i = 0; i < 10; ++i) {
    // Holding the objects here keeps the raw pointers in views usable while sprites are switched
    // off and on.
    objects.push_back(engine::GameObject::Create(engine(), "s" + std::to_string(i)));
    views.push_back(&objects.back()->AddComponent<engine::SpriteRenderer>());
  }
  std::vector<engine::SpriteRenderer*> want = views;  // the model of the list
  const auto check = [&](const char* step) {
    // The lists must have the same element type to compare, and converting to the base pointer may
    // change the address. Equality also rules out gaps left by removed entries.
    std::vector<engine::Drawable*> expected(want.begin(), want.end());
    EXPECT_EQ(engine::Drawable::All(engine()), expected) << step;
  };
  check("as added");
  // Erasing by value keeps the others in order. For the destroyed sprite 7 the pointer is only
  // compared, never followed.
  const auto leave = [&](int i) { std::erase(want, views[static_cast<std::size_t>(i)]); };
  views[2]->setEnabled(false);
  leave(2);
  objects[5]->SetActive(false);
  leave(5);
  check("one disabled, one deactivated");
  views[2]->setEnabled(true);
  want.push_back(views[2]);
  views[2]->setEnabled(true);  // no second entry
  objects[7]->Destroy();
  leave(7);
  check("enabled again, one destroyed");
  // Before this loop the order is 0, 1, 3, 4, 6, 8, 9, 2; after it only 8, 9, 2 remain.
  for (int i : {0, 1, 3, 4, 6}) {  // most leave: the list closes up on its own
    views[static_cast<std::size_t>(i)]->setEnabled(false);
    leave(i);
  }
  // Reactivating an object counts as enabling, so sprite 5 goes to the end instead of its old
  // place. The final order is 8, 9, 2, 5, 0.
  objects[5]->SetActive(true);
  want.push_back(views[5]);
  views[0]->setEnabled(true);
  want.push_back(views[0]);
  check("most left, two came back");
}

}  // namespace
