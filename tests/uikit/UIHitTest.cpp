/*
 * Checks which game object a screen point hits, by placing widgets with colliders under one scaled
 * UI root and asking HitAt for the winner. A point passes through the cameras in depth order, then
 * through the colliders that camera sees, where raycast depth decides between overlapping
 * candidates. Widgets or panels that are faded, disabled, refused or clipped drop out, so the next
 * candidate down is expected instead. Most points are offsets from the screen centre, (640, 360),
 * where a widget at the origin appears.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "uikit/UIPanel.h"
#include "uikit/UIWidget.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Adds nothing to the fixture and only names the suite. GoogleTest builds a new fixture object for
// each test.
class UIHitTest : public uitest::UIFixture {};

TEST_F(UIHitTest, RootScalesUnitsToPixels) {
  EXPECT_FLOAT_EQ(root->transform().localScale().x, 2.0f / 720);
  EXPECT_FLOAT_EQ(root->GetComponent<uikit::UIRoot>()->pixelSizeAdjustment(), 1.0f);
  // One unit is one pixel at height 720, so the centre lands at 640 + 100, 360 + 50. The half
  // width of 10 ends at x = 750, which makes 751 a miss.
  auto& w = Widget("w", {100, 50, 0}, 20, 20);
  EXPECT_EQ(HitAt({740, 410}), &w.gameObject());
  EXPECT_EQ(HitAt({751, 410}), nullptr);
  engine().screen().SetResolution(640, 360);  // half the pixels: same UI
  EXPECT_FLOAT_EQ(root->GetComponent<uikit::UIRoot>()->pixelSizeAdjustment(), 2.0f);
  // With the adjustment at 720 / 360 = 2, the offset of (100, 50) units covers (50, 25) pixels
  // from the new centre (320, 180).
  EXPECT_EQ(HitAt({370, 205}), &w.gameObject());
  EXPECT_EQ(uikit::UIRoot::ActiveHeightFor(w.gameObject()), 720.0f);
}

TEST_F(UIHitTest, HigherRaycastDepthWinsRegardlessOfDistance) {
  auto& nearLow = Widget("nearLow", {0, 0, -5}, 100, 100, 1);
  auto& farHigh = Widget("farHigh", {0, 0, 5}, 100, 100, 2);
  EXPECT_EQ(HitAt({640, 360}), &farHigh.gameObject());
  // A panel's depth counts a thousand widget depths.
  auto panelObject = engine::GameObject::Create(engine(), "panel", root.get());
  panelObject->AddComponent<uikit::UIPanel>().depth = 1;
  nearLow.transform().SetParent(&panelObject->transform(), true);
  // Panel depth 1 gives 1 * 1000 + 1 = 1001, which now beats the 2 of farHigh.
  EXPECT_EQ(nearLow.raycastDepth(), 1001);
  EXPECT_EQ(HitAt({640, 360}), &nearLow.gameObject());
  // Equal depths: the collider enabled first is kept.
  nearLow.gameObject().Destroy();
  // The twin differs from farHigh in z as well, so this also shows that distance does not break a
  // tie.
  auto& twin = Widget("twin", {0, 0, -5}, 100, 100, 2);
  EXPECT_EQ(HitAt({640, 360}), &farHigh.gameObject());
  (void)twin;
}

TEST_F(UIHitTest, WidgetsThatDoNotCountAreSkipped) {
  auto& back = Widget("back", {0, 0, 0}, 200, 200, 0);
  auto& front = Widget("front", {0, 0, 0}, 200, 200, 5);
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<void()> undo;
  } cases[] = {
      {"faded", [&] { front.color.a = 0; }, [&] { front.color.a = 1; }},
      {"disabled", [&] { front.setEnabled(false); }, [&] { front.setEnabled(true); }},
      {"hit check refuses", [&] { front.hitCheck = [](const Vector3&) { return false; }; },
       [&] { front.hitCheck = nullptr; }},
      {"other layer", [&] { front.gameObject().setLayer(0); },
       [&] { front.gameObject().setLayer(kUILayer); }},
  };
  ASSERT_EQ(HitAt({640, 360}), &front.gameObject());
  // Each undo is checked too, because a change left in place would let the next case pass for the
  // wrong reason.
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(HitAt({640, 360}), &back.gameObject()) << c.what;
    c.undo();
    EXPECT_EQ(HitAt({640, 360}), &front.gameObject()) << c.what;
  }
  // A hit check sees the world point of the hit.
  front.hitCheck = [&](const Vector3& p) {
    return front.transform().InverseTransformPoint(p).x > 0;
  };
  // These points lie 20 units either side of the centre, so local x is 20 and then -20; both are
  // well inside the 200-wide widget.
  EXPECT_EQ(HitAt({660, 360}), &front.gameObject());
  EXPECT_EQ(HitAt({620, 360}), &back.gameObject());
}

TEST_F(UIHitTest, ClippingPanelHidesWhatLiesOutside) {
  auto panelObject = engine::GameObject::Create(engine(), "panel", root.get());
  auto& panel = panelObject->AddComponent<uikit::UIPanel>();
  panel.depth = 1;
  panel.clipping = uikit::UIPanel::Clipping::SoftClip;
  // The region is a centre and a size, so it spans x from -50 to 50 while the widget spans -150 to
  // 150. Panel depth 1 puts the clipped widget above the other one, so only clipping or fading can
  // let the lower one win.
  panel.baseClipRegion = {0, 0, 100, 100};
  auto& inside = Widget("clipped", {0, 0, 0}, 300, 40, 0, panelObject.get());
  auto& below = Widget("below", {0, 0, 0}, 400, 400, 0);
  EXPECT_EQ(HitAt({640, 360}), &inside.gameObject());
  EXPECT_EQ(HitAt({640 + 49, 360}), &inside.gameObject());
  EXPECT_EQ(HitAt({640 + 60, 360}), &below.gameObject());  // on the widget, outside the region
  panel.clipOffset = {100, 0};                             // the region moves right
  // The shifted region spans 50 to 150, so 120 is inside both region and widget, while -10 is on
  // the widget but clipped.
  EXPECT_EQ(HitAt({640 + 120, 360}), &inside.gameObject());
  EXPECT_EQ(HitAt({640 - 10, 360}), &below.gameObject());
  panel.panelAlpha = 0;  // a faded panel shows nothing
  EXPECT_EQ(HitAt({640 + 120, 360}), &below.gameObject());
}

TEST_F(UIHitTest, ObjectsWithoutWidgetsFollowTheirRectangle) {
  auto panelObject = engine::GameObject::Create(engine(), "panel", root.get());
  auto& panel = panelObject->AddComponent<uikit::UIPanel>();
  auto plain = engine::GameObject::Create(engine(), "plain", panelObject.get());
  plain->setLayer(kUILayer);
  plain->AddComponent<engine::BoxCollider>().setSize({100, 100, 0});
  // Its depth comes from the widgets below it.
  Widget("child", {0, 0, 0}, 10, 10, 7, plain.get())
      .gameObject()
      .GetComponent<engine::BoxCollider>()
      ->setEnabled(false);
  // Depth 6 sits just under the child's 7, so the plain object wins only if it takes its depth
  // from that child. The child's own collider is off and cannot take the hit itself.
  auto& other = Widget("other", {0, 0, 0}, 100, 100, 6);
  EXPECT_EQ(uikit::UIWidget::CalculateRaycastDepth(*plain), 7);
  EXPECT_EQ(HitAt({640, 360}), plain.get());
  // An alpha slightly above zero must already count as invisible, so a test for exactly 0 would
  // not be enough.
  panel.panelAlpha = 0.0005f;
  EXPECT_EQ(HitAt({640, 360}), &other.gameObject());
}

TEST_F(UIHitTest, CamerasAreSearchedHighestDepthFirstWithinTheirView) {
  auto& low = Widget("low", {0, 0, 0}, 100, 100, 50);
  auto second = engine::GameObject::Create(engine(), "Camera2", root.get());
  auto& cam2 = second->AddComponent<engine::Camera>();
  cam2.orthographic = true;
  cam2.orthographicSize = 1;
  cam2.nearClipPlane = -10;
  cam2.farClipPlane = 10;
  // Only layer 6 is drawn by this camera, which is why the widget meant for it is moved there
  // below.
  cam2.cullingMask = 1u << 6;
  cam2.depth = 3;
  cam2.rect = {0.5f, 0, 0.5f, 1};  // the right half of the screen
  second->AddComponent<uikit::UICamera>();
  // Its depth of 0 is far below the 50 of the other widget, but raycast depths are compared within
  // one camera's view.
  auto& high = Widget("high", {0, 0, 0}, 100, 100, 0);
  high.gameObject().setLayer(6);
  // The right-half camera sees the UI as a view of half the width, centred on its own half.
  EXPECT_EQ(HitAt({960, 360}), &high.gameObject());
  EXPECT_EQ(HitAt({640, 360}), &low.gameObject());  // outside the second camera's rectangle
  EXPECT_EQ(uikit::UICamera::list(engine()).front()->cachedCamera(), &cam2);
  EXPECT_EQ(uikit::UICamera::FindCameraForLayer(engine(), 6), &cam2);
  EXPECT_EQ(uikit::UICamera::FindCameraForLayer(engine(), kUILayer), camera);
  // Layer 9 is in neither camera's mask, so callers must be ready for null.
  EXPECT_EQ(uikit::UICamera::FindCameraForLayer(engine(), 9), nullptr);
}

}  // namespace
