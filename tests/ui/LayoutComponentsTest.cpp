/*
 * Runs the UI layout components on small object trees and checks where they put objects and
 * widgets. A test builds its widgets, sets a component's fields before the first frame, steps the
 * engine and reads back positions, sizes and the enabled flag. A component that has finished its
 * work switches itself off; a request or a new screen size makes it work again. Expected positions
 * follow from the widget sizes, so a changed size in the setup changes the numbers checked after
 * it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/render/Animation.h"
#include "ui/UIBoundsAnchor.h"
#include "ui/UIResizedSnap.h"
#include "ui/UIScaledSnap.h"
#include "ui/UITableResizeBackground.h"
#include "uikit/UIPanel.h"
#include "uikit/UISprite.h"

namespace {

using engine::GameObject;

class LayoutComponentsTest : public testsupport::EngineFixture {
 protected:
  // An item with a centred widget of the size.
  GameObject& Item(GameObject& parent, const std::string& name, int width, int height) {
    // The local pointer ends with this call while callers go on using the returned reference, so
    // the item relies on its place under the parent to stay alive.
    auto go = GameObject::Create(engine(), name);
    go->transform().SetParent(&parent.transform(), false);
    auto& w = go->AddComponent<uikit::UISprite>();
    w.width = width;
    w.height = height;
    return *go;
  }

  // Base classes are built before members, so engine() is ready when this initializer runs. Only
  // the table tests put anything in it.
  std::shared_ptr<GameObject> root = GameObject::Create(engine(), "table");
};

TEST_F(LayoutComponentsTest, TableSizesItsBackgroundToTheRows) {
  auto& background = root->AddComponent<uikit::UISprite>();
  GameObject* items[4];
  for (int i = 0; i < 4; ++i) items[i] = &Item(*root, "item" + std::to_string(i), 100, 50);
  auto& table = root->AddComponent<ui::UITableResizeBackground>();
  table.columns = 2;
  // The 5 applies above and below each row, so a row takes 5 + 50 + 5 = 60 and the row centres
  // fall at -30 and -90.
  table.padding = {0, 5};
  Frame();
  // Two full rows and the empty row a full last row leaves: 50 + 10 + 50 + 10 + 0 + 10.
  EXPECT_EQ(background.height, 130);
  EXPECT_EQ(table.mHeight, 130);
  EXPECT_FALSE(table.enabled());
  EXPECT_FLOAT_EQ(items[0]->transform().localPosition().x, 50);
  EXPECT_FLOAT_EQ(items[1]->transform().localPosition().x, 150);
  EXPECT_FLOAT_EQ(items[0]->transform().localPosition().y, -30);
  EXPECT_FLOAT_EQ(items[3]->transform().localPosition().y, -90);

  // Asked again after a change: arranges in the next frame's late phase, then rests.
  items[3]->SetActive(false);
  table.setRepositionNow(true);
  EXPECT_TRUE(table.enabled());
  Frame();
  // Three active items leave the second row half full, so no empty third row adds its 10 and the
  // height drops from 130 to 120.
  EXPECT_EQ(background.height, 50 + 10 + 50 + 10);
  EXPECT_FALSE(table.enabled());
}

TEST_F(LayoutComponentsTest, TableSortsAndCentres) {
  // "b" is child 0 and "a" is child 1. Sorting changes where they are placed but not their order
  // as children, so the lookups after the frame use these same indices.
  Item(*root, "b", 100, 50);
  Item(*root, "a", 60, 50);
  auto& table = root->AddComponent<ui::UITableResizeBackground>();
  table.sorting = ui::UITableResizeBackground::Sorting::Alphabetic;
  table.center = true;
  Frame();
  const auto& a = root->transform().GetChild(1)->localPosition();
  const auto& b = root->transform().GetChild(0)->localPosition();
  EXPECT_FLOAT_EQ(a.x, 0);    // first: placed by its centre at the origin
  EXPECT_FLOAT_EQ(b.x, 60);   // after the first column's 60
  EXPECT_FLOAT_EQ(a.z, 1);    // measured at (1, 1, 1)
}

TEST_F(LayoutComponentsTest, BoundsAnchorPutsAPointOfItsBoundsOnTheContainer) {
  // The container's widget spans (-100, -50)..(100, 50) of its parent's space.
  auto parent = GameObject::Create(engine(), "parent");
  // This offset sets the parent's space apart from world space, so a result left in the wrong
  // space would miss by 1000.
  parent->transform().setLocalPosition({1000, 0, 0});
  auto box = GameObject::Create(engine(), "box");
  box->transform().SetParent(&parent->transform(), false);
  auto& frame = box->AddComponent<uikit::UISprite>();
  frame.width = 200;
  frame.height = 100;
  // The expected point is the container's side point plus the offsets, less the pivot's place in
  // the 40 x 20 bounds. BottomLeft with a TopLeft pivot: x = -100 + 3 + 20 = -77, y = -50 - 10 =
  // -60. A relative offset counts in container sizes: x = -100 + 0.5 * 200 + 20 = 20.
  const struct {
    ui::UIBoundsAnchor::Side side;
    uikit::UIWidget::Pivot pivot;
    engine::Vector2 pixelOffset, relativeOffset;
    engine::Vector2 expected;  // the object's position in the parent's space
  } cases[] = {
      {ui::UIBoundsAnchor::Side::TopRight, uikit::UIWidget::Pivot::TopRight, {}, {}, {80, 40}},
      {ui::UIBoundsAnchor::Side::Center, uikit::UIWidget::Pivot::Center, {}, {}, {0, 0}},
      {ui::UIBoundsAnchor::Side::BottomLeft, uikit::UIWidget::Pivot::TopLeft, {3, 0}, {},
       {-77, -60}},
      {ui::UIBoundsAnchor::Side::Left, uikit::UIWidget::Pivot::Left, {}, {0.5f, 0},
       {20, 0}},
  };
  for (const auto& c : cases) {
    auto go = GameObject::Create(engine(), "anchored");
    Item(*go, "icon", 40, 20);  // its widgets span (-20, -10)..(20, 10)
    auto& anchor = go->AddComponent<ui::UIBoundsAnchor>();
    anchor.container = box.get();
    anchor.side = c.side;
    anchor.boundsPivot = c.pivot;
    anchor.pixelOffset = c.pixelOffset;
    anchor.relativeOffset = c.relativeOffset;
    Frame();
    const auto at = parent->transform().InverseTransformPoint(go->transform().position());
    EXPECT_FLOAT_EQ(at.x, c.expected.x) << static_cast<int>(c.side);
    EXPECT_FLOAT_EQ(at.y, c.expected.y) << static_cast<int>(c.side);
    EXPECT_FALSE(anchor.enabled());  // runOnlyOnce
    go->Destroy();
  }
}

TEST_F(LayoutComponentsTest, BoundsAnchorWithoutContainerOrCameraStaysPut) {
  auto go = GameObject::Create(engine(), "anchored");
  go->transform().setLocalPosition({5, 6, 7});
  auto& anchor = go->AddComponent<ui::UIBoundsAnchor>();
  // With runOnlyOnce off the anchor stays enabled, so the second frame runs it again and must also
  // leave the position alone.
  anchor.runOnlyOnce = false;
  Frames(2);
  EXPECT_EQ(go->transform().position(), (engine::Vector3{5, 6, 7}));
  EXPECT_TRUE(anchor.enabled());
}

TEST_F(LayoutComponentsTest, BoundsAnchorWaitsWhileItsObjectsAnimationPlays) {
  auto box = GameObject::Create(engine(), "box");
  auto& frame = box->AddComponent<uikit::UISprite>();
  frame.width = 200;
  frame.height = 100;
  auto go = GameObject::Create(engine(), "anchored");
  go->transform().setLocalPosition({7, 7, 0});
  auto& anim = go->AddComponent<engine::Animation>();
  anim.AddClip("Slide");
  anim.Play("Slide");
  auto& anchor = go->AddComponent<ui::UIBoundsAnchor>();
  anchor.container = box.get();
  anchor.side = ui::UIBoundsAnchor::Side::TopRight;
  Frames(2);
  EXPECT_EQ(go->transform().position(), (engine::Vector3{7, 7, 0})) << "the animation places it";
  EXPECT_TRUE(anchor.enabled()) << "and the anchor runs once it is over";
  anim.Stop();
  Frame();
  // The object has no widget, so its bounds have no extent and its own position lands on the
  // container's corner.
  EXPECT_EQ(go->transform().position(), (engine::Vector3{100, 50, 0}));
  EXPECT_FALSE(anchor.enabled());
}

TEST_F(LayoutComponentsTest, SnapsCoverTheContainer) {
  auto box = GameObject::Create(engine(), "box");
  box->transform().setLocalPosition({10, 20, 0});
  auto& frame = box->AddComponent<uikit::UISprite>();  // (-90, -30)..(110, 70) in world space
  frame.width = 200;
  frame.height = 100;

  auto resized = GameObject::Create(engine(), "resized");
  auto& cover = resized->AddComponent<uikit::UISprite>();
  resized->AddComponent<ui::UIResizedSnap>().container = box.get();
  auto scaled = GameObject::Create(engine(), "scaled");
  scaled->transform().setLocalPosition({0, 0, 5});
  auto& art = scaled->AddComponent<uikit::UISprite>();
  art.width = 50;
  art.height = 25;
  auto& snap = scaled->AddComponent<ui::UIScaledSnap>();
  snap.container = box.get();
  Frame();
  const auto corners = cover.worldCorners();
  EXPECT_FLOAT_EQ(corners[0].x, -90);
  EXPECT_FLOAT_EQ(corners[0].y, -30);
  EXPECT_FLOAT_EQ(corners[2].x, 110);
  EXPECT_FLOAT_EQ(corners[2].y, 70);
  // Scale is container size over widget size: 200 / 50 and 100 / 25 both give 4. The position
  // takes the container's x and y and keeps its own z of 5.
  EXPECT_EQ(scaled->transform().localScale(), (engine::Vector3{4, 4, 1}));
  EXPECT_EQ(scaled->transform().position(), (engine::Vector3{10, 20, 5}));
  EXPECT_FALSE(snap.enabled());
}

TEST_F(LayoutComponentsTest, AnchorAndSnapsRunAgainWhenTheScreenChangesSize) {
  // A panel without clipping stands for the whole screen, centred on it.
  auto screenBox = GameObject::Create(engine(), "screen");
  screenBox->AddComponent<uikit::UIPanel>();
  auto corner = GameObject::Create(engine(), "corner");
  Item(*corner, "icon", 40, 20);
  auto& anchor = corner->AddComponent<ui::UIBoundsAnchor>();
  anchor.container = screenBox.get();
  anchor.side = ui::UIBoundsAnchor::Side::TopRight;
  anchor.boundsPivot = uikit::UIWidget::Pivot::TopRight;
  auto cover = GameObject::Create(engine(), "cover");
  auto& coverWidget = cover->AddComponent<uikit::UISprite>();
  cover->AddComponent<ui::UIResizedSnap>().container = screenBox.get();
  Frame();
  // The screen starts at 1280 x 720, so its top right corner is (640, 360); less half the 40 x 20
  // icon that gives (620, 350).
  EXPECT_EQ(corner->transform().position(), (engine::Vector3{620, 350, 0}));
  EXPECT_EQ(coverWidget.width, 1280);

  engine().screen().SetResolution(1000, 500);
  // No frame runs between the resize and these checks: the anchor and the snap answer within
  // SetResolution itself. The corner is now 500 - 20 = 480 and 250 - 10 = 240.
  EXPECT_EQ(corner->transform().position(), (engine::Vector3{480, 240, 0}));
  EXPECT_EQ(coverWidget.width, 1000);
  EXPECT_EQ(coverWidget.height, 500);
  EXPECT_FALSE(anchor.enabled());

  // Not yet started, or not run only once: the resize leaves it to its own runs.
  auto late = GameObject::Create(engine(), "late");
  Item(*late, "icon", 40, 20);
  auto& lateAnchor = late->AddComponent<ui::UIBoundsAnchor>();
  lateAnchor.container = screenBox.get();
  lateAnchor.side = ui::UIBoundsAnchor::Side::TopRight;
  engine().screen().SetResolution(800, 400);
  // No frame has passed since this anchor was added, so it stays at the origin, while the older
  // one moves to 400 - 20 = 380 and 200 - 10 = 190.
  EXPECT_EQ(late->transform().position(), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(corner->transform().position(), (engine::Vector3{380, 190, 0}));
}

}  // namespace
