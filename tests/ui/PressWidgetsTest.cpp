/*
 * Drives UI widgets with injected touches and stepped frames, then checks the transforms, flags
 * and values they leave behind. The fixture puts a panel on the root and can build a complete
 * drop-down; the tests place widgets below that root and press them at UI points converted to
 * screen points. Each test runs at least one frame after setting a component up, and more where an
 * animation has to finish. The popup value test and the scroll test call the components directly
 * instead of touching the screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../uikit/UIFixture.h"
#include "LogCapture.h"
#include "engine/scene/GameObject.h"
#include "ui/interactive/AutoScroll.h"
#include "ui/interactive/UIButtonAnima.h"
#include "ui/interactive/UICenterOn.h"
#include "ui/interactive/UIPopupButton.h"
#include "uikit/EventDelegate.h"
#include "uikit/TweenScale.h"
#include "uikit/UIKitComponents.h"
#include "uikit/UILabel.h"
#include "uikit/UIPanel.h"
#include "uikit/UIScrollView.h"
#include "uikit/SpringPanel.h"

namespace {

using engine::GameObject;
using engine::InputEventType;
using engine::Vector2;

class PressWidgetsTest : public uitest::UIFixture {
 protected:
  PressWidgetsTest() {
    uikit::RegisterComponents(engine().registry());
    root->AddComponent<uikit::UIPanel>();
  }
  // UI point to screen point.
  static Vector2 Screen(float x, float y) { return {x + 640, y + 360}; }
  // A frame follows each event, so the press is handled before the release arrives. The button's
  // list needs this full tap to toggle, while a list item already reacts to the press alone.
  void Tap(Vector2 at) {
    Touch(InputEventType::TouchBegin, at);
    Frame();
    Touch(InputEventType::TouchEnd, at);
    Frame();
  }
  // A drop-down button at UI (0, y) with an item template of height 30 under it.
  ui::UIPopupButton& Popup(float y, std::vector<std::string> items) {
    auto& button = Widget("button", {0, y, 0}, 200, 40);
    auto& item = Widget("item", {}, 100, 30, 5, &button.gameObject());
    // Touches go to the item, not its text.
    auto& text = Widget<uikit::UILabel>("text", {}, 100, 30, 6, &item.gameObject());
    text.autoResizeBoxCollider = false;
    text.gameObject().GetComponent<engine::BoxCollider>()->Destroy();
    closed = &Widget("closed", {}, 10, 10, 1, &button.gameObject()).gameObject();
    open = &Widget("open", {}, 10, 10, 1, &button.gameObject()).gameObject();
    // Both markers sit in the middle of the button, where Tap lands, so with live colliders they
    // would compete with it for the touch.
    closed->GetComponent<engine::BoxCollider>()->setEnabled(false);
    open->GetComponent<engine::BoxCollider>()->setEnabled(false);
    auto& popup = button.gameObject().AddComponent<ui::UIPopupButton>();
    popup.templateObject = engine::Ref<GameObject>(&item.gameObject());
    popup.HideSprite = engine::Ref<GameObject>(closed);
    popup.PopupSprite = engine::Ref<GameObject>(open);
    popup.items = std::move(items);
    popup.yPadding = 5;
    // The fields are filled before this frame runs. Callers count on the template and the open
    // marker being hidden once it has passed.
    Frame();
    return popup;
  }
  // Both pointers are null until Popup runs, are replaced by each further call, and do not keep
  // the objects alive.
  GameObject* closed = nullptr;
  GameObject* open = nullptr;
};

TEST_F(PressWidgetsTest, PopupInTheLowerHalfOpensUpwardAndAnItemPressSelectsAndCloses) {
  testsupport::LogCapture log;
  auto& popup = Popup(-200, {"Red", "Green"});
  EXPECT_FALSE(popup.templateObject->activeSelf());
  EXPECT_TRUE(closed->activeSelf());
  EXPECT_FALSE(open->activeSelf());
  int changes = 0;
  // The handler also checks that current() names the popup while handlers run; the end of the test
  // checks that it is null again afterwards.
  uikit::EventDelegate::Add(popup.onChange, uikit::EventDelegate([&] {
    ++changes;
    EXPECT_EQ(ui::UIPopupButton::current(), &popup);
  }));

  Tap(Screen(0, -200));
  ASSERT_TRUE(popup.isOpen());
  ASSERT_EQ(popup.itemObjects().size(), 2u);
  EXPECT_EQ(popup.itemObjects()[0]->transform().parent()->gameObject().name(), "Drop-down List");
  EXPECT_EQ(popup.itemObjects()[1]->GetComponentInChildren<uikit::UILabel>()->text, "Green");
  EXPECT_FALSE(closed->activeSelf());
  EXPECT_TRUE(open->activeSelf());
  Frames(10, 0.02);
  // One row is the item height plus the padding, 30 + 5 = 35, so the items end up 35 and 70 above
  // the button. The frames before this let the opening movement finish.
  EXPECT_FLOAT_EQ(popup.itemObjects()[0]->transform().localPosition().y, 35);
  EXPECT_FLOAT_EQ(popup.itemObjects()[1]->transform().localPosition().y, 70);

  // The second row is 70 above a button at -200, hence -130. Selection is checked before the
  // release is sent, which pins it to the press.
  Touch(InputEventType::TouchBegin, Screen(0, -130));  // on "Green"
  Frame();
  EXPECT_EQ(popup.value(), 1);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(popup.isOpen());
  EXPECT_TRUE(closed->activeSelf());
  EXPECT_TRUE(log.Contains("1:Green"));
  Touch(InputEventType::TouchEnd, Screen(0, -130));
  Frame();
  EXPECT_EQ(ui::UIPopupButton::current(), nullptr);
}

TEST_F(PressWidgetsTest, PopupClosesOnASecondClickOpensDownwardAboveAndNeverOpensEmpty) {
  auto& popup = Popup(200, {"One"});
  Tap(Screen(0, 200));
  ASSERT_TRUE(popup.isOpen());
  Frames(10, 0.02);
  EXPECT_FLOAT_EQ(popup.itemObjects()[0]->transform().localPosition().y, -35);
  Tap(Screen(0, 200));
  EXPECT_FALSE(popup.isOpen());
  // The list object is a child of the button, so its absence shows that closing removed it rather
  // than just hid it.
  EXPECT_EQ(popup.gameObject().transform().Find("Drop-down List"), nullptr);

  popup.items.clear();
  Tap(Screen(0, 200));
  EXPECT_FALSE(popup.isOpen());
}

TEST_F(PressWidgetsTest, PopupValueSetInsideItsOwnHandlerDoesNotCallTheHandlersAgain) {
  auto& popup = Popup(0, {"A"});
  int calls = 0;
  // The outer setValue(3) runs this handler, whose setValue(7) must store the value without
  // starting another round; otherwise the handler would keep calling itself. The inner value wins,
  // and 7 is kept although the list has a single item.
  uikit::EventDelegate::Add(popup.onChange, uikit::EventDelegate([&] {
    ++calls;
    popup.setValue(7);
  }));
  popup.setValue(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(popup.value(), 7);
}

TEST_F(PressWidgetsTest, ButtonAnimaSqueezesWhilePressedAndOvershootsOnRelease) {
  auto& button = Widget("press", {0, 0, 0}, 100, 100);
  // A start scale other than 1 shows that the animation multiplies the widget's own scale: 2 x 0.8
  // = 1.6 while held, 2 x 1.2 = 2.4 at the peak, then back to 2.
  button.transform().setLocalScale({2, 2, 2});
  auto& anima = button.gameObject().AddComponent<ui::UIButtonAnima>();
  Frame();
  ASSERT_NE(anima.tween(), nullptr);
  EXPECT_EQ(anima.tween()->tweenGroup, ui::UIButtonAnima::GROUP_ID);
  EXPECT_FALSE(anima.tween()->enabled());
  Touch(InputEventType::TouchBegin, Screen(0, 0));
  Frames(10, 0.02);
  EXPECT_NEAR(button.transform().localScale().x, 1.6f, 1e-4);
  Touch(InputEventType::TouchEnd, Screen(0, 0));
  Frame(0.02);
  float peak = 0;
  // The overshoot is brief, so it is sampled in small steps and the largest scale kept. The
  // highest sample may miss the exact peak, hence the wide tolerance below.
  for (int i = 0; i < 12; ++i) {
    Frame(0.01);
    peak = std::max(peak, button.transform().localScale().x);
  }
  EXPECT_NEAR(peak, 2.4f, 0.05f);  // through 1.2 times the scale
  Frames(5, 0.05);
  EXPECT_NEAR(button.transform().localScale().x, 2.0f, 1e-4);
}

TEST_F(PressWidgetsTest, CenterOnPlacesEachPivotsCentreOnThePoint) {
  using Pivot = uikit::UIWidget::Pivot;
  struct Case {
    Pivot pivot;
    float x, y;
  };
  // A 41 x 21 widget centred on (100, 50): half sizes by integer division, 20 and 10.
  const std::vector<Case> cases = {{Pivot::TopLeft, 80, 60},   {Pivot::Center, 100, 50},
                                   {Pivot::Right, 120, 50},    {Pivot::Bottom, 100, 40},
                                   {Pivot::BottomRight, 120, 40}};
  // The pivot decides which way the half sizes are added: TopLeft gives 100 - 20 = 80 and 50 + 10
  // = 60, BottomRight gives 120 and 40. The z of 3 has to survive.
  for (const Case& c : cases) {
    auto& w = Widget("centred", {7, 8, 3}, 41, 21);
    w.pivot = c.pivot;
    auto& center = w.gameObject().AddComponent<ui::UICenterOn>();
    center.handleX = center.handleY = true;
    center.CenterOn = {100, 50};
    Frame();
    EXPECT_EQ(w.transform().localPosition(), (engine::Vector3{c.x, c.y, 3}))
        << static_cast<int>(c.pivot);
    // With the target now at the origin, a TopLeft widget would drop to y = 10 if y were still
    // handled; it has to stay at 60.
    center.handleY = false;
    center.CenterOn = {0, 0};
    Frame();
    EXPECT_FLOAT_EQ(w.transform().localPosition().y, c.y);  // y left alone
    w.gameObject().Destroy();
  }
}

TEST_F(PressWidgetsTest, AutoScrollSpringsSmallContentBackAndLeavesLargeContentRestricted) {
  struct Case {
    int contentWidth;
    bool springs;
  };
  // The clip region is 400 wide with a softness of 4 on each side, which leaves 392: content of
  // 100 fits, content of 900 does not.
  for (const Case c : {Case{100, true}, Case{900, false}}) {
    auto viewObject = engine::GameObject::Create(engine(), "view", root.get());
    auto& panel = viewObject->AddComponent<uikit::UIPanel>();
    panel.clipping = uikit::UIPanel::Clipping::SoftClip;
    panel.baseClipRegion = {0, 0, 400, 300};
    panel.clipSoftness = {4, 4};
    auto& view = viewObject->AddComponent<uikit::UIScrollView>();
    view.movement = uikit::UIScrollView::Movement::Horizontal;
    Widget("content", {0, 0, 0}, c.contentWidth, 100, 0, viewObject.get());
    viewObject->AddComponent<ui::AutoScroll>();
    Frame();
    EXPECT_TRUE(view.restrictWithinPanel);
    ASSERT_TRUE(view.onDragFinished);
    view.MoveRelative({60, 0, 0});  // dragged to the right
    // Calling the callback by hand stands for the end of a drag. For small content it must drop
    // the view's own restriction and start the spring; for large content the restriction stays on.
    view.onDragFinished();
    EXPECT_EQ(view.restrictWithinPanel, !c.springs) << c.contentWidth;
    auto* spring = viewObject->GetComponent<uikit::SpringPanel>();
    // A missing spring and a disabled one both count as not springing.
    EXPECT_EQ(spring != nullptr && spring->enabled(), c.springs) << c.contentWidth;
    if (c.springs) {
      Frames(60, 0.05);
      // Back at the content's pivot (top left): the view's left edge one softness left of it.
      const engine::Vector4 clip = panel.finalClipRegion();
      EXPECT_NEAR(clip.x - clip.z / 2, view.bounds().min().x - 4, 0.5f);
    }
    viewObject->Destroy();
  }
}

}  // namespace
