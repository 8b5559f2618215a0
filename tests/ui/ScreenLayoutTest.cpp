/*
 * Builds small object trees in a test engine, lets the layout components act on them, and compares
 * the resulting positions, sizes, clip regions and anchors with worked numbers. In most cases the
 * work happens inside a Frame() call, so a field set on a component shows its effect only after
 * the next frame; explicit Reposition() calls, screen size changes and activation act at once. The
 * fixture supplies sized child sprites and a camera whose world units equal pixels, which keeps
 * the expected values simple sums. The closing cases check that the components can be configured
 * by type name and that copying a tree redirects the references that point inside it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectCopy.h"
#include "host/VelGlobal.h"
#include "ui/AdjustBGSize.h"
#include "ui/AdjustGridSize.h"
#include "ui/AdjustPanelOffset.h"
#include "ui/AdjustScrollViewSize.h"
#include "ui/AdjustSpriteSize.h"
#include "ui/CommonBangsAdjust.h"
#include "ui/CommonHorizontalGrid.h"
#include "ui/CommonVerticalGrid.h"
#include "ui/FitScreen.h"
#include "ui/PimMark.h"
#include "ui/PimRightAlign.h"
#include "ui/UIAutoLayout.h"
#include "ui/UIComponents.h"
#include "ui/UIContentSize.h"
#include "uikit/UIGrid.h"
#include "uikit/UIKitComponents.h"
#include "uikit/UIPanel.h"
#include "uikit/UIRoot.h"
#include "uikit/UISprite.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Shared helpers for the cases below. The objects are held by shared pointers in the fixture, so
// the references handed to a test stay usable until it ends.
class ScreenLayoutTest : public testsupport::EngineFixture {
 protected:
  // Adds a sprite of the given size under parent and returns the widget, not its object. Names
  // come from the current child count (child0, child1 and so on), and inactive children count too.
  // The size is set before SetActive, so a hidden child still has a size that a layout could
  // wrongly include.
  uikit::UISprite& Child(GameObject& parent, int width, int height, bool active = true) {
    auto go = GameObject::Create(engine(), "child" + std::to_string(parent.children().size()));
    go->transform().SetParent(&parent.transform(), false);
    auto& w = go->AddComponent<uikit::UISprite>();
    w.width = width;
    w.height = height;
    go->SetActive(active);
    return w;
  }
  static float X(const uikit::UIWidget& w) { return w.transform().localPosition().x; }
  static float Y(const uikit::UIWidget& w) { return w.transform().localPosition().y; }

  // An orthographic camera at the origin showing one world unit per screen pixel.
  engine::Camera& PixelCamera() {
    // The camera object is kept in the fixture because only a reference to its component is
    // returned. A second call in the same test would replace it.
    camera_ = GameObject::Create(engine(), "camera");
    auto& c = camera_->AddComponent<engine::Camera>();
    c.orthographic = true;
    // orthographicSize is half the visible height, hence the division. It is worked out once from
    // the current screen, so a test that wants another resolution has to set it before calling
    // this.
    c.orthographicSize = static_cast<float>(engine().screen().height()) / 2;
    return c;
  }

  std::shared_ptr<GameObject> root = GameObject::Create(engine(), "layout");
  std::shared_ptr<GameObject> camera_;
};

TEST_F(ScreenLayoutTest, SimpleGridsCentreTheirActiveChildren) {
  auto& row = root->AddComponent<ui::CommonHorizontalGrid>();
  uikit::UISprite* cells[3];
  for (auto*& c : cells) c = &Child(*root, 100, 40);
  // Were this child counted, its 500 units would shift all three centres checked below.
  Child(*root, 500, 500, false);  // inactive: not in the row
  row.padding = 10;
  row.Reposition();
  // Neighbouring centres are 100 + 10 = 110 apart, and the middle one of three lands on the
  // origin.
  EXPECT_FLOAT_EQ(X(*cells[0]), -110);
  EXPECT_FLOAT_EQ(X(*cells[1]), 0);
  EXPECT_FLOAT_EQ(X(*cells[2]), 110);

  // Left: the row starts half the last one's width left of the origin; odd widths halve down.
  row.alignment = uikit::UILabel::Alignment::Left;
  // Each step is half of one cell, the padding and half of the next. 101 / 2 gives 50 in whole
  // numbers, so the second cell sits at 50 + 10 + 50 = 110, not 110.5.
  cells[0]->width = 101;
  // Gives the cell a y and a z to lose: the row resets y to 0 and leaves z alone.
  cells[0]->transform().setLocalPosition({0, 7, 3});
  row.Reposition();
  EXPECT_FLOAT_EQ(X(*cells[0]), 0);
  EXPECT_FLOAT_EQ(Y(*cells[0]), 0);
  EXPECT_FLOAT_EQ(cells[0]->transform().localPosition().z, 3);  // z kept
  EXPECT_FLOAT_EQ(X(*cells[1]), 110);
  EXPECT_FLOAT_EQ(X(*cells[2]), 220);

  auto column = GameObject::Create(engine(), "column");
  auto& grid = column->AddComponent<ui::CommonVerticalGrid>();
  uikit::UISprite* rows[3];
  for (auto*& r : rows) r = &Child(*column, 80, 50);
  grid.padding = 10;
  Frame();  // not asked yet
  EXPECT_FLOAT_EQ(Y(*rows[0]), 0);
  // running is a one-time request: the next frame does the layout and clears the flag, so each
  // further layout needs it set again.
  grid.running = true;
  Frame();
  EXPECT_FALSE(grid.running);
  // Rows are stacked downwards in child order, 50 + 10 = 60 apart and centred on the origin.
  EXPECT_FLOAT_EQ(Y(*rows[0]), 60);
  EXPECT_FLOAT_EQ(Y(*rows[1]), 0);
  EXPECT_FLOAT_EQ(Y(*rows[2]), -60);

  auto empty = GameObject::Create(engine(), "empty");
  empty->AddComponent<ui::CommonHorizontalGrid>().Reposition();  // nothing to do, no fault
}

TEST_F(ScreenLayoutTest, AutoLayoutPlacesEqualChildrenAtEachAlignment) {
  using A = ui::UIAutoLayout::Alignment;
  using D = ui::UIAutoLayout::Direction;
  // Expected positions are those of the children's top-left corners, relative to the centre of the
  // box. In the row, the content is 100 + 20 + 100 = 220 long: LEFT starts at -150, CENTER at -220
  // / 2 = -110, and RIGHT at 150 - 220 = -70. Across the row, a 40 high child has its top at 50,
  // 20 or -50 + 40 = -10. The column works the same way with y falling: 150, 110 or -150 + 220 =
  // 70 for the first child, and 120 less for the second.
  const struct {
    D direction;
    A alignment;
    Vector3 first, second;
  } cases[] = {
      // Row: a 300 x 100 box, two 100 x 40 children, padding 20.
      {D::Horizontal, A::LEFT, {-150, 20, 0}, {-30, 20, 0}},
      {D::Horizontal, A::LEFTTOP, {-150, 50, 0}, {-30, 50, 0}},
      {D::Horizontal, A::TOP, {-110, 50, 0}, {10, 50, 0}},
      {D::Horizontal, A::CENTER, {-110, 20, 0}, {10, 20, 0}},
      {D::Horizontal, A::RIGHT, {-70, 20, 0}, {50, 20, 0}},
      {D::Horizontal, A::RIGHTBOTTOM, {-70, -10, 0}, {50, -10, 0}},
      {D::Horizontal, A::BOTTOM, {-110, -10, 0}, {10, -10, 0}},
      // Column: a 100 x 300 box, two 40 x 100 children, padding 20.
      {D::Vertical, A::CENTER, {-20, 110, 0}, {-20, -10, 0}},
      {D::Vertical, A::LEFT, {-50, 110, 0}, {-50, -10, 0}},
      {D::Vertical, A::RIGHTTOP, {10, 150, 0}, {10, 30, 0}},
      {D::Vertical, A::TOP, {-20, 150, 0}, {-20, 30, 0}},
      {D::Vertical, A::LEFTBOTTOM, {-50, 70, 0}, {-50, -50, 0}},
      {D::Vertical, A::BOTTOM, {-20, 70, 0}, {-20, -50, 0}},
  };
  for (const auto& c : cases) {
    const bool row = c.direction == D::Horizontal;
    auto box = GameObject::Create(engine(), "box");
    auto& own = box->AddComponent<uikit::UISprite>();
    own.width = row ? 300 : 100;
    own.height = row ? 100 : 300;
    auto& a = Child(*box, row ? 100 : 40, row ? 40 : 100);
    auto& b = Child(*box, row ? 100 : 40, row ? 40 : 100);
    auto& layout = box->AddComponent<ui::UIAutoLayout>();
    layout.direction = c.direction;
    layout.aligment = c.alignment;
    layout.padding = 20;
    Frame();
    const std::string what = std::to_string(static_cast<int>(c.direction)) + "/" +
                             std::to_string(static_cast<int>(c.alignment));
    EXPECT_EQ(a.transform().localPosition(), c.first) << what;
    EXPECT_EQ(b.transform().localPosition(), c.second) << what;
    // The layout places children by their top-left corner, so it also has to set their pivot to
    // match.
    EXPECT_EQ(a.pivot, uikit::UIWidget::Pivot::TopLeft);
    // The gap could be as wide as 300 - 200 = 100, so a padding of 20 fits and must not be
    // rewritten.
    EXPECT_FLOAT_EQ(layout.padding, 20);
    // Ends this box before the next case runs its frame.
    box->Destroy();
  }
}

TEST_F(ScreenLayoutTest, AutoLayoutShrinksItsPaddingToFitUnlessSizedByContent) {
  auto& own = root->AddComponent<uikit::UISprite>();
  own.width = 300;
  auto& first = Child(*root, 100, 40);
  auto& layout = root->AddComponent<ui::UIAutoLayout>();
  // Too wide on purpose: two children of 100 and a gap of 200 need 400, while the box has 300.
  layout.padding = 200;
  layout.aligment = ui::UIAutoLayout::Alignment::LEFT;
  Frame();
  EXPECT_FLOAT_EQ(layout.padding, 200);  // one child: nothing to fit
  auto& second = Child(*root, 100, 40);
  Child(*root, 100, 40, false);          // hidden: neither counted nor placed
  Frame();
  EXPECT_FLOAT_EQ(layout.padding, 100);  // (300 - 200) over one gap, stored
  EXPECT_FLOAT_EQ(X(first), -150);
  // The first child's left edge, its width and the reduced padding: -150 + 100 + 100.
  EXPECT_FLOAT_EQ(X(second), 50);

  // With a content sizer the box grows instead: the padding stays.
  auto other = GameObject::Create(engine(), "sized");
  // A width of 10 is far too small for the children, so without the sizer the padding would have
  // to shrink here.
  other->AddComponent<uikit::UISprite>().width = 10;
  Child(*other, 100, 40);
  Child(*other, 60, 80);
  // Hidden, so its 500 x 500 does not enter the size, yet it still counts when the gaps are added
  // up: three children make two gaps.
  Child(*other, 500, 500, false);
  auto& sizedLayout = other->AddComponent<ui::UIAutoLayout>();
  // The fraction tells two things apart: the layout's field keeps 10.7, while the size is computed
  // with the whole number 10.
  sizedLayout.padding = 10.7f;
  auto& sizer = other->AddComponent<ui::UIContentSize>();
  Frame();
  EXPECT_FLOAT_EQ(sizedLayout.padding, 10.7f);
  // 100 + 60, and the whole padding 10 between every two of the three children.
  EXPECT_EQ(sizer.selfWidget->width, 160 + 20);
  // Across the direction the box takes the largest visible child, here 80 out of 40 and 80.
  EXPECT_EQ(sizer.selfWidget->height, 80);
  // The sizer has a direction of its own; the layout's direction is not touched. Now heights add
  // up, 40 + 80, and the width becomes the larger of 100 and 60.
  sizer.drection = ui::UIContentSize::Drection::Vertical;
  Frame();
  EXPECT_EQ(sizer.selfWidget->height, 120 + 20);
  EXPECT_EQ(sizer.selfWidget->width, 100);
}

TEST_F(ScreenLayoutTest, ContentSizeOfNoChildrenIsEmpty) {
  root->AddComponent<uikit::UISprite>();
  // With no children, a plain (count - 1) * padding would come to -12. The size has to stop at 0
  // instead.
  root->AddComponent<ui::UIAutoLayout>().padding = 12;
  auto& sizer = root->AddComponent<ui::UIContentSize>();
  Frame();
  EXPECT_EQ(sizer.selfWidget->width, 0);
  EXPECT_EQ(sizer.selfWidget->height, 0);
}

TEST_F(ScreenLayoutTest, AdjustersFitTheUIViewAndFollowScreenSizeChanges) {
  // Set before the camera is made, so that PixelCamera() takes 1080 / 2 = 540 as its size.
  engine().screen().SetResolution(2340, 1080);
  auto uiRoot = GameObject::Create(engine(), "UI Root");
  uiRoot->AddComponent<uikit::UIRoot>();  // active height 720
  auto art = GameObject::Create(engine(), "art", uiRoot.get());
  auto& sprite = art->AddComponent<uikit::UISprite>();
  art->AddComponent<ui::AdjustSpriteSize>();
  auto clip = GameObject::Create(engine(), "clip", uiRoot.get());
  auto& panel = clip->AddComponent<uikit::UIPanel>();
  // Four different numbers, so the check can tell which parts are replaced: x and the width
  // change, while y = 6 and the height of 200 stay.
  panel.baseClipRegion = {5, 6, 300, 200};
  clip->AddComponent<ui::AdjustPanelOffset>().offset = 20;
  auto view = GameObject::Create(engine(), "view", uiRoot.get());
  auto& viewPanel = view->AddComponent<uikit::UIPanel>();
  view->AddComponent<ui::AdjustScrollViewSize>();
  auto pages = GameObject::Create(engine(), "pages");  // under no root
  auto& grid = pages->AddComponent<uikit::UIGrid>();
  pages->AddComponent<ui::AdjustGridSize>();
  auto& camera = PixelCamera();
  auto bg = GameObject::Create(engine(), "bg", uiRoot.get());
  auto& bgSprite = bg->AddComponent<uikit::UISprite>();
  bg->AddComponent<ui::AdjustBGSize>().m_camera = &camera;

  // Created before the first frame, because that frame writes the line looked for below.
  testsupport::LogCapture log;
  Frame();
  // The width in UI units is the screen width scaled by active height over screen height: 2340 *
  // 720 / 1080 = 1560.
  EXPECT_EQ(sprite.width, 1560);
  EXPECT_EQ(sprite.height, 720);
  // The offset becomes the centre x and is also taken off both sides of the width: 1560 - 2 * 20 =
  // 1520.
  EXPECT_EQ(panel.baseClipRegion, (engine::Vector4{20, 6, 1520, 200}));
  EXPECT_EQ(viewPanel.baseClipRegion, (engine::Vector4{0, 0, 1560, 200}));
  EXPECT_TRUE(log.Contains("screen=2340 activeWidth=1560 size=(0.0, 0.0, 1560.0, 200.0)"));
  EXPECT_FLOAT_EQ(grid.cellWidth, 1920);
  EXPECT_EQ(bgSprite.width, 1560);
  EXPECT_EQ(bgSprite.height, 720);
  // Two units over the active height, times the camera's orthographicSize of 540, which gives 1.5.
  EXPECT_FLOAT_EQ(bg->transform().localScale().x, 2.0f / 720 * 540);

  // No Frame() follows: the adjusters react within SetResolution itself. The width is now 1440 *
  // 720 / 1080 = 960, and the panel gets 960 - 40 = 920.
  engine().screen().SetResolution(1440, 1080);  // 4:3
  EXPECT_EQ(sprite.width, 960);
  EXPECT_EQ(panel.baseClipRegion, (engine::Vector4{20, 6, 920, 200}));
  EXPECT_TRUE(log.Contains("screen=1440 activeWidth=960 size=(0.0, 0.0, 960.0, 200.0)"));
  art->GetComponent<ui::AdjustSpriteSize>()->setEnabled(false);  // switched off: left alone
  clip->SetActive(false);
  // 1920 * 720 / 1080 gives 1280. Only the scroll view, still enabled and active, takes it; the
  // sprite with the disabled adjuster and the inactive clip keep their values from the previous
  // size.
  engine().screen().SetResolution(1920, 1080);
  EXPECT_EQ(sprite.width, 960);
  EXPECT_EQ(panel.baseClipRegion.z, 920);
  EXPECT_EQ(viewPanel.baseClipRegion.z, 1280);

  // Under no root the sprite keeps its size; a perspective camera leaves the background alone.
  auto loose = GameObject::Create(engine(), "loose");
  auto& looseSprite = loose->AddComponent<uikit::UISprite>();
  loose->AddComponent<ui::AdjustSpriteSize>();
  // Switched before bg2 has its first frame, so its adjuster meets a perspective camera from the
  // start.
  camera.orthographic = false;
  auto bg2 = GameObject::Create(engine(), "bg2", uiRoot.get());
  auto& bg2Sprite = bg2->AddComponent<uikit::UISprite>();
  bg2->AddComponent<ui::AdjustBGSize>().m_camera = &camera;
  Frame();
  // 100 is the width a sprite has when nobody sets one, so it shows that neither sprite was
  // resized.
  EXPECT_EQ(looseSprite.width, 100);
  EXPECT_EQ(bg2Sprite.width, 100);
}

TEST_F(ScreenLayoutTest, FitScreenAnchorsTheWidgetToItsParent) {
  auto& frame = root->AddComponent<uikit::UISprite>();
  frame.width = 400;
  frame.height = 300;
  auto& inner = Child(*root, 10, 10);
  inner.gameObject().AddComponent<ui::FitScreen>();
  Frame();
  EXPECT_EQ(inner.width, 400);
  EXPECT_EQ(inner.height, 300);
  // The fit is not a single copy of the size: a later change of the parent reaches the child on
  // the next frame.
  frame.width = 600;
  Frame();
  EXPECT_EQ(inner.width, 600);
}

TEST_F(ScreenLayoutTest, BangsAdjustMovesAnchorsAwayFromTheNotchOnlyOnNotchedPhones) {
  using L = ui::CommonBangsAdjust::AdjustLocation;
  // VelGlobal's fields are static and would carry over into later tests. The destructor puts them
  // back to false and 0 however the test is left; it writes these fixed values, not the ones found
  // at the start.
  struct Saved {
    ~Saved() {
      host::VelGlobal::iPhoneX = false;
      host::VelGlobal::BangsHigh = 0;
    }
  } restore;
  host::VelGlobal::BangsHigh = 44;
  // Left and Right both move the left anchor, and Top and Bottom both move the top anchor. Only
  // the sign differs: +44 goes right or up, -44 goes left or down. The last row has a notch height
  // but no notched phone, so nothing moves.
  const struct {
    bool notch;
    L location;
    int left, right, bottom, top;  // anchor offsets afterwards
  } cases[] = {
      {true, L::Left, 44, 0, 0, 0},  {true, L::Right, -44, 0, 0, 0},
      {true, L::Top, 0, 0, 0, -44},  {true, L::Bottom, 0, 0, 0, 44},
      {false, L::Left, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    host::VelGlobal::iPhoneX = c.notch;
    // Built inactive, as templates are, so the location is set before it wakes.
    auto go = GameObject::Create(engine(), "bar");
    go->SetActive(false);
    auto& w = go->AddComponent<uikit::UISprite>();
    go->AddComponent<ui::CommonBangsAdjust>().location = c.location;
    // Waking the object is what applies the offset; the anchors are checked without a frame in
    // between.
    go->SetActive(true);
    EXPECT_EQ(w.leftAnchor.absolute, c.left);
    EXPECT_EQ(w.rightAnchor.absolute, c.right);
    EXPECT_EQ(w.bottomAnchor.absolute, c.bottom);
    EXPECT_EQ(w.topAnchor.absolute, c.top);
    go->Destroy();
  }
}

TEST_F(ScreenLayoutTest, PimMarkSitsItsShareOfTheWayToTheScreenEdge) {
  auto& camera = PixelCamera();  // the right edge of the screen is at world x 640
  auto bar = GameObject::Create(engine(), "bar");
  auto& host = bar->AddComponent<uikit::UISprite>();
  auto mark = GameObject::Create(engine(), "mark", bar.get());
  mark->transform().setLocalPosition({0, 5, 1});
  auto& pim = mark->AddComponent<ui::PimMark>();
  pim.uiCamera = &camera;
  Frame();
  EXPECT_EQ(mark->transform().localPosition(), (Vector3{0, 5, 1}));  // no host: stays
  // From here the mark's x is offset + (edge - offset) * index / maxIndex, which gives 100 + (640
  // - 100) * 1 / 2 = 370. Its y and z stay as they were.
  pim.host = &host;
  pim.offset = 100;
  pim.index = 1;
  pim.maxIndex = 2;
  Frame();
  EXPECT_EQ(mark->transform().localPosition(), (Vector3{370, 5, 1}));
  // The mark is a child of the bar, so moving the bar by 40 brings the edge to 640 - 40 = 600 in
  // the mark's own coordinates.
  bar->transform().setLocalPosition({40, 0, 0});  // in the parent's space
  Frame();
  EXPECT_FLOAT_EQ(mark->transform().localPosition().x, (600 - 100) / 2.0f + 100);
  // maxIndex is the divisor of the share, so 0 has to be caught before the division; the x of 350
  // from the last frame remains.
  pim.maxIndex = 0;  // no marks: left where it is
  Frame();
  EXPECT_FLOAT_EQ(mark->transform().localPosition().x, 350);
}

TEST_F(ScreenLayoutTest, PimRightAlignStretchesItsHostToTheScreenEdge) {
  auto& camera = PixelCamera();
  auto holder = GameObject::Create(engine(), "bar");
  // The only progress bar in this tree. The test never assigns align.processBar, so the component
  // has to find it on the parent itself.
  holder->AddComponent<uikit::UIProgressBar>();
  auto fill = GameObject::Create(engine(), "fill", holder.get());
  fill->transform().setLocalPosition({240, 0, 0});
  auto& host = fill->AddComponent<uikit::UISprite>();
  auto& align = fill->AddComponent<ui::PimRightAlign>();
  align.host = &host;
  align.uiCamera = &camera;
  Frame();
  EXPECT_TRUE(align.processBar);
  // From the fill's x of 240 to the edge at 640.
  EXPECT_EQ(host.width, 400);
  EXPECT_EQ(align.oldWidth, 400);
  // The distance would be 640 - 700 = -60; the width stops at 0.
  fill->transform().setLocalPosition({700, 0, 0});  // beyond the edge
  Frame();
  EXPECT_EQ(host.width, 0);
}

TEST_F(ScreenLayoutTest, TemplatesConfigureTheLayoutFields) {
  ui::RegisterComponents(engine().registry());
  testsupport::LogCapture log;
  auto go = GameObject::Create(engine(), "configured");
  auto* layout = go->AddComponent("UIAutoLayout");
  // Enum fields are given as numbers: 3 stands for RIGHTTOP and 1 for Vertical.
  engine().registry().Configure(*layout, {{"aligment", 3}, {"direction", 1}, {"padding", 4}});
  auto& l = static_cast<ui::UIAutoLayout&>(*layout);
  EXPECT_EQ(l.aligment, ui::UIAutoLayout::Alignment::RIGHTTOP);
  EXPECT_EQ(l.direction, ui::UIAutoLayout::Direction::Vertical);
  EXPECT_FLOAT_EQ(l.padding, 4);
  auto* grid = go->AddComponent("CommonHorizontalGrid");
  engine().registry().Configure(*grid, {{"alignment", 1}, {"padding", 9}, {"running", true}});
  EXPECT_EQ(static_cast<ui::CommonHorizontalGrid&>(*grid).alignment,
            uikit::UILabel::Alignment::Left);
  // 9 names no alignment. The count below covers the whole test, so it also shows that the valid
  // settings above logged no error.
  engine().registry().Configure(*layout, {{"aligment", 9}});
  EXPECT_EQ(log.Errors().size(), 1u);
  for (const char* type : {"UIContentSize", "CommonVerticalGrid", "AdjustBGSize", "AdjustGridSize",
                           "AdjustPanelOffset", "AdjustScrollViewSize", "AdjustSpriteSize",
                           "FitScreen", "CommonBangsAdjust", "PimMark", "PimRightAlign"})
    EXPECT_NE(engine().registry().Find(type), nullptr) << type;
}

TEST_F(ScreenLayoutTest, CopiesKeepTheirLinksInsideTheCopiedTree) {
  // Both sets of types are registered before copying, since the tree mixes uikit and ui
  // components.
  uikit::RegisterComponents(engine().registry());
  ui::RegisterComponents(engine().registry());
  auto& camera = PixelCamera();
  auto& bar = root->AddComponent<uikit::UISprite>();
  auto mark = GameObject::Create(engine(), "mark", root.get());
  auto& pim = mark->AddComponent<ui::PimMark>();
  // Points at a component inside the copied tree, so the copy has to point at its own sprite and
  // not at this one.
  pim.host = &bar;
  pim.uiCamera = &camera;  // outside the tree: stays
  pim.index = 3;
  auto& layout = root->AddComponent<ui::UIAutoLayout>();
  layout.selfWidget = &bar;
  layout.aligment = ui::UIAutoLayout::Alignment::TOP;
  auto copy = engine::ObjectCopy::Copy(*root, nullptr, false);
  // Stops the test here, because the lines below dereference the copy.
  ASSERT_TRUE(copy);
  auto* copiedPim = copy->transform().Find("mark")->gameObject().GetComponent<ui::PimMark>();
  ASSERT_NE(copiedPim, nullptr);
  EXPECT_EQ(copiedPim->host.get(), copy->GetComponent<uikit::UISprite>());
  EXPECT_EQ(copiedPim->uiCamera.get(), &camera);
  EXPECT_EQ(copiedPim->index, 3);
  auto* copiedLayout = copy->GetComponent<ui::UIAutoLayout>();
  EXPECT_EQ(copiedLayout->selfWidget.get(), copy->GetComponent<uikit::UISprite>());
  EXPECT_EQ(copiedLayout->aligment, ui::UIAutoLayout::Alignment::TOP);
}

}  // namespace
