/*
 * Checks that the screen takes only usable sizes and densities, and that components hear of size
 * changes. A change that is accepted and really differs calls the handlers in the order they were
 * added; each belongs to a component and stops being called once that component is destroyed, even
 * if this happens during the same round of calls.
 */
#include <gtest/gtest.h>

#include <limits>

#include "LogCapture.h"
#include "EngineFixture.h"
#include "engine/app/Screen.h"
#include "engine/scene/GameObject.h"

namespace {

TEST(Screen, DefaultsAndValidatedChanges) {
  testsupport::LogCapture capture;
  engine::Screen screen;
  EXPECT_EQ(screen.width(), 1280);
  EXPECT_EQ(screen.height(), 720);
  EXPECT_FLOAT_EQ(screen.dpi(), 160);

  EXPECT_TRUE(screen.SetResolution(1920, 1080));
  EXPECT_TRUE(screen.SetDpi(320));
  for (const auto& [w, h] : {std::pair{0, 100}, std::pair{100, -1}}) {
    EXPECT_FALSE(screen.SetResolution(w, h));
  }
  // NaN is tried on its own because it compares false with everything, so a check for dpi <= 0
  // would let it pass.
  for (float dpi : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_FALSE(screen.SetDpi(dpi));
  }
  EXPECT_EQ(screen.width(), 1920);
  EXPECT_EQ(screen.height(), 1080);
  EXPECT_FLOAT_EQ(screen.dpi(), 320);
  // Two sizes and three densities were rejected, with one warning each.
  EXPECT_EQ(capture.Messages(engine::LogType::Warning).size(), 5u);
}

}  // namespace

namespace {

// Counts the size changes it is told of; may destroy another component when told.
class ResizeWatcher : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ResizeWatcher";
  int told = 0;
  engine::Ref<engine::Component> victim;

 protected:
  void Awake() override {
    // The handler is filed under its owner, which is how OnDestroy can remove it. It captures
    // this, so it must not outlive the component.
    engine().screen().AddResizeHandler(*this, [this] {
      ++told;
      if (auto* v = victim.get()) v->Destroy();
    });
  }
  void OnDestroy() override { engine().screen().RemoveResizeHandlers(*this); }
};

class ScreenResize : public testsupport::EngineFixture {};

TEST_F(ScreenResize, HandlersHearOfNewSizesWhileTheirOwnerLives) {
  auto go = engine::GameObject::Create(engine(), "watchers");
  auto& first = go->AddComponent<ResizeWatcher>();
  auto& second = go->AddComponent<ResizeWatcher>();
  // Read after they are destroyed.
  const std::vector<std::shared_ptr<engine::Object>> keep{first.self(), second.self()};
  engine::Screen& screen = engine().screen();

  EXPECT_TRUE(screen.SetResolution(screen.width(), screen.height()));  // same size: no news
  EXPECT_EQ(first.told, 0);
  EXPECT_FALSE(screen.SetResolution(0, 10));  // rejected: no news
  EXPECT_EQ(first.told, 0);
  EXPECT_TRUE(screen.SetResolution(2340, 1080));
  EXPECT_EQ(first.told, 1);
  EXPECT_EQ(second.told, 1);

  // The first destroys the second while the news goes round: the second hears nothing more.
  first.victim = &second;
  // first was added first, so it is told first and second is gone before its turn comes.
  EXPECT_TRUE(screen.SetResolution(1080, 2340));
  EXPECT_EQ(first.told, 2);
  EXPECT_EQ(second.told, 1);
  // The victim link is empty by now, so the handler just counts.
  EXPECT_TRUE(screen.SetResolution(800, 600));
  EXPECT_EQ(first.told, 3);

  first.Destroy();
  EXPECT_TRUE(screen.SetResolution(640, 480));
  EXPECT_EQ(first.told, 3);
}

}  // namespace
