/*
 * Checks that a scroll view shifts its content and its panel's clip offset by opposite amounts, so
 * the list slides while the window stays put on the screen. The fixture puts a clipped panel and a
 * vertical scroll view on one object and hangs six items below it. The drag tests inject touches
 * and run a frame after each one, because the events take effect during a frame, then compare the
 * content's local y with the clip offset.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "uikit/SpringPanel.h"
#include "uikit/UIDragScrollView.h"
#include "uikit/UIPanel.h"
#include "uikit/UIScrollView.h"

namespace {

using engine::InputEventType;
using engine::Vector2;
using engine::Vector3;

// A vertical list 600 units tall in a view 200 tall, centred on the screen.
class ScrollViewTest : public uitest::UIFixture {
 protected:
  ScrollViewTest() {
    auto viewObject = engine::GameObject::Create(engine(), "view", root.get());
    panel = &viewObject->AddComponent<uikit::UIPanel>();
    panel->clipping = uikit::UIPanel::Clipping::SoftClip;
    panel->baseClipRegion = {0, 0, 300, 200};
    panel->clipSoftness = {0, 0};
    view = &viewObject->AddComponent<uikit::UIScrollView>();
    view->movement = uikit::UIScrollView::Movement::Vertical;
    view->onDragFinished = [this] { ++finished; };
    for (int i = 0; i < 6; ++i) {
      // Item centres run from y = 100 down to -400, so at 100 units each the content spans 150 to
      // -450, while the view shows 100 to -100.
      auto& item = Widget("item" + std::to_string(i), {0, 100.0f - 100.0f * i, 0}, 300, 100, 0,
                          viewObject.get());
      item.gameObject().AddComponent<uikit::UIDragScrollView>();
    }
  }
  float contentY() const { return view->transform().localPosition().y; }

  uikit::UIPanel* panel = nullptr;
  uikit::UIScrollView* view = nullptr;
  int finished = 0;
};

TEST_F(ScrollViewTest, ResetPositionShowsTheTopOfTheContent) {
  EXPECT_TRUE(view->shouldMoveVertically());
  EXPECT_FALSE(view->shouldMoveHorizontally());
  view->ResetPosition();
  // The content's top (y = 150) lines up with the view's top (y = 100).
  EXPECT_FLOAT_EQ(contentY(), -50);
  EXPECT_FLOAT_EQ(panel->clipOffset.y, 50);
  // The view stays where it was on the screen.
  EXPECT_EQ(panel->worldCorners()[1], root->transform().TransformPoint({-150, 100, 0}));
}

TEST_F(ScrollViewTest, DraggingMovesTheContentAlongItsAxis) {
  view->ResetPosition();
  Touch(InputEventType::TouchBegin, {640, 360});
  Frame();
  Touch(InputEventType::TouchMove, {700, 480});  // 60 right, 120 up
  Frame();
  EXPECT_TRUE(view->isDragging());
  // The drag starts from the reset position: -50 + 120 = 70. The 60 units to the right are dropped
  // because the movement is vertical.
  EXPECT_NEAR(contentY(), 70, 1e-3f);
  EXPECT_NEAR(view->transform().localPosition().x, 0, 1e-3f);
  EXPECT_NEAR(panel->clipOffset.y, -70, 1e-3f);
  Touch(InputEventType::TouchEnd, {700, 480});
  Frame();
  EXPECT_EQ(finished, 1);
  // At 70 the content spans 220 to -380 and still covers the whole view, so the release leaves no
  // spring running, whether or not the component exists.
  EXPECT_TRUE(view->gameObject().GetComponent<uikit::SpringPanel>() == nullptr ||
              !view->gameObject().GetComponent<uikit::SpringPanel>()->enabled());
}

TEST_F(ScrollViewTest, ReleasedPastTheEndItSpringsBack) {
  view->ResetPosition();
  Touch(InputEventType::TouchBegin, {640, 360});
  Frame();
  Touch(InputEventType::TouchMove, {640, 260});  // pulls the top 100 below the view's top
  Frame();
  EXPECT_NEAR(contentY(), -150, 1e-3f);
  Touch(InputEventType::TouchEnd, {640, 260});
  Frame();
  auto* spring = view->gameObject().GetComponent<uikit::SpringPanel>();
  ASSERT_NE(spring, nullptr);
  EXPECT_TRUE(spring->enabled());
  // The target is a local position, the same -50 that ResetPosition gives: the content's top back
  // on the view's top.
  EXPECT_EQ(spring->target, (Vector3{0, -50, 0}));
  // The spring works over several frames, then switches itself off and lands on the target
  // exactly.
  Frames(120);
  EXPECT_FALSE(spring->enabled());
  EXPECT_FLOAT_EQ(contentY(), -50);
  EXPECT_NEAR(panel->clipOffset.y, 50, 1e-3f);
}

TEST_F(ScrollViewTest, ContentThatFitsNeedNotMove) {
  // Items 0 and 1 remain and span 150 to -50, exactly the 200 units of the view, which already
  // counts as fitting.
  for (int i = 2; i < 6; ++i)
    view->transform().Find("item" + std::to_string(i))->gameObject().SetActive(false);
  view->disableDragIfFits = true;
  EXPECT_FALSE(view->shouldMoveVertically());
  Touch(InputEventType::TouchBegin, {640, 360});
  Frame();
  Touch(InputEventType::TouchMove, {640, 460});
  Frame();
  // ResetPosition was not called here, so 0 is the untouched starting position.
  EXPECT_FLOAT_EQ(contentY(), 0);
  EXPECT_FALSE(view->isDragging());
}

}  // namespace
