/*
 * Checks the geometry of widgets, anchors, labels, clipping panels, grids and tables in numbers,
 * without drawing. Each test builds a small tree, mostly under the fixture's root, sets fields and
 * compares local positions and sizes with values worked out by hand. Some results are there as
 * soon as they are asked for, while anchors changed later and a grid's repositionNow need a
 * Frame() first. Local y grows upwards, so rows laid out downwards have negative y. The table
 * tests also call UIMath::LayoutTable directly, with a layout object that the caller owns.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "uikit/UIGrid.h"
#include "uikit/UILabel.h"
#include "uikit/UIMath.h"
#include "uikit/UIPanel.h"
#include "uikit/UITable.h"
#include "uikit/UIWidget.h"

namespace {

using engine::Vector3;
using Pivot = uikit::UIWidget::Pivot;

// The tolerance absorbs rounding in values that went through transforms or divisions; exact
// results are compared with EXPECT_EQ instead.
bool Near(Vector3 a, Vector3 b) {
  return engine::ApproxEqual(a, b, 1e-3f);
}

class LayoutTest : public uitest::UIFixture {};

// Corners are relative to the pivot and run bottom left, top left, top right. For a 100 x 40
// widget with a top-left pivot the bottom-left corner is therefore (0, -40).
TEST_F(LayoutTest, CornersFollowThePivot) {
  auto& w = Widget("w", {10, 20, 0}, 100, 40);
  struct Case {
    Pivot pivot;
    Vector3 bottomLeft;
  } cases[] = {{Pivot::Center, {-50, -20, 0}},
               {Pivot::TopLeft, {0, -40, 0}},
               {Pivot::BottomRight, {-100, 0, 0}},
               {Pivot::Top, {-50, -40, 0}},
               {Pivot::Left, {0, -20, 0}}};
  for (const Case& c : cases) {
    w.pivot = c.pivot;
    const auto corners = w.localCorners();
    EXPECT_EQ(corners[0], c.bottomLeft) << static_cast<int>(c.pivot);
    EXPECT_EQ(corners[2], (c.bottomLeft + Vector3{100, 40, 0}));
    // Back in the root's space the top-left corner is the bottom-left one plus the height of 40
    // plus the widget's position (10, 20), hence the added (10, 60).
    EXPECT_TRUE(Near(root->transform().InverseTransformPoint(w.worldCorners()[1]),
                     c.bottomLeft + Vector3{10, 60, 0}));
  }
  w.pivot = Pivot::BottomLeft;
  // Sizes are rounded to whole units: 60.4 becomes 60 and 9.6 becomes 10. With a bottom-left pivot
  // the position is the rectangle's corner itself.
  w.SetRect(-30, 5, 60.4f, 9.6f);
  EXPECT_EQ(w.transform().localPosition(), (Vector3{-30, 5, 0}));
  EXPECT_EQ(w.width, 60);
  EXPECT_EQ(w.height, 10);
  // The collider has followed the new size without a frame in between, and its centre is half the
  // size away from the bottom-left pivot.
  const auto* box = w.gameObject().GetComponent<engine::BoxCollider>();
  EXPECT_EQ(box->size(), (Vector3{60, 10, 0}));
  EXPECT_EQ(box->center(), (Vector3{30, 5, 0}));
}

TEST_F(LayoutTest, AlphaMultipliesDownTheTree) {
  auto panelObject = engine::GameObject::Create(engine(), "panel", root.get());
  auto& panel = panelObject->AddComponent<uikit::UIPanel>();
  panel.panelAlpha = 0.5f;
  auto& outer = Widget("outer", {}, 10, 10, 0, panelObject.get());
  outer.color.a = 0.5f;
  auto& inner = Widget("inner", {}, 10, 10, 0, &outer.gameObject());
  inner.color.a = 0.5f;
  // Panel, outer and inner each contribute 0.5, and 0.5 x 0.5 x 0.5 is 0.125.
  EXPECT_FLOAT_EQ(inner.finalAlpha(), 0.125f);
  EXPECT_EQ(inner.parentRect(), &outer);
  EXPECT_EQ(inner.panel(), &panel);
  // The product is now 0.00025, not zero, yet it counts as invisible: visibility has a threshold
  // above that.
  outer.color.a = 0.001f;
  EXPECT_FALSE(inner.isVisible());
}

TEST_F(LayoutTest, AnchorsTieEdgesToATarget) {
  auto& frame = Widget("frame", {100, 0, 0}, 400, 200);
  auto& fill = Widget("fill", {}, 10, 10, 0, &frame.gameObject());
  // Ties all four edges to the frame and applies them at once, so the size can be read without a
  // frame.
  fill.SetAnchor(&frame.transform());
  EXPECT_EQ(fill.width, 400);
  EXPECT_EQ(fill.height, 200);
  EXPECT_EQ(fill.transform().localPosition(), (Vector3{0, 0, 0}));
  // Left edge at a quarter of the frame plus 10, top edge 20 below the frame's top.
  fill.leftAnchor.relative = 0.25f;
  fill.leftAnchor.absolute = 10;
  fill.topAnchor.absolute = -20;
  // In the frame's own space the left edge is -200 + 100 + 10 = -90 and the right edge 200, so the
  // width is 290. The top is 100 - 20 = 80 and the bottom -100, so the height is 180.
  Frame();  // updated every frame by default
  EXPECT_EQ(fill.width, 290);
  EXPECT_EQ(fill.height, 180);
  // Relative anchors scale with the target: the left edge becomes -400 + 200 + 10 = -190 and the
  // right edge 400, which makes 590.
  frame.width = 800;
  Frame();
  EXPECT_EQ(fill.width, 590);
  // A plain object anchors by its position.
  auto marker = engine::GameObject::Create(engine(), "marker", &frame.gameObject());
  marker->transform().setLocalPosition({49, 0, 0});
  // The marker has no rectangle, so the edge is its position plus the absolute part: 49 + 5 = 54.
  // The centre is then (-190 + 54) / 2 = -68 across and (80 - 100) / 2 = -10 up.
  fill.rightAnchor = {engine::Ref<engine::Transform>(&marker->transform()), 0, 5};
  Frame();
  EXPECT_EQ(fill.width, 244);  // from -190 to 54
  EXPECT_TRUE(Near(fill.transform().localPosition(), {-68, -10, 0}));
}

TEST_F(LayoutTest, LabelsFindCharactersAndLinks) {
  auto& label = Widget<uikit::UILabel>("label", {0, 0, 0}, 400, 100);
  label.pivot = Pivot::TopLeft;
  label.fontSize = 20;  // narrow 10 wide, wide 20 wide, lines 20 high
  label.text = "ab[url=shop]cd[/url]e\n[ff0000]中x[-]";
  EXPECT_EQ(uikit::UILabel::StripSymbols(label.text), "abcde\n中x");
  // The wider line has five narrow characters, 50 in all, against 20 + 10 for the second; two
  // lines of 20 make 40.
  EXPECT_EQ(label.printedSize(), (engine::Vector2{50, 40}));
  // With the top-left pivot the text starts at the local origin, so points inside the label have
  // negative y.
  const auto at = [&](float x, float y) { return label.transform().TransformPoint({x, y, 0}); };
  // Indices are byte offsets with markup counted: c follows the ten-byte link tag at 12, e is at
  // 20, 中 at 30 and, three bytes later, x at 33. Points past a line's end, below the last line or
  // above the first give -1 and no link.
  struct Case {
    float x, y;
    int index;
    const char* url;
  } cases[] = {
      {5, -5, 0, ""},    {25, -5, 12, "shop"}, {35, -5, 13, "shop"},
      {45, -5, 20, ""},  {55, -5, -1, ""},     {5, -25, 30, ""},
      {25, -25, 33, ""}, {5, -45, -1, ""},     {5, 5, -1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(label.GetCharacterIndexAtPosition(at(c.x, c.y)), c.index) << c.x << "," << c.y;
    EXPECT_EQ(label.GetUrlAtPosition(at(c.x, c.y)), c.url) << c.x << "," << c.y;
  }
  label.text = "[url=open]x";  // never closed: the link runs to the end
  EXPECT_EQ(label.GetUrlAtPosition(at(5, -5)), "open");
  label.supportEncoding = false;  // markup printed as text
  // Markup now takes up room as text, so the first character is the bracket at byte 0.
  EXPECT_EQ(label.GetCharacterIndexAtPosition(at(5, -5)), 0);
  EXPECT_EQ(label.GetUrlAtPosition(at(5, -5)), "");
  label.text = "\xff\xfe";  // malformed bytes are characters of their own
  // Each bad byte is 10 wide, so x = 15 falls on the second one.
  EXPECT_EQ(label.GetCharacterIndexAtPosition(at(15, -5)), 1);
}

TEST_F(LayoutTest, PanelsConstrainRectangles) {
  auto panelObject = engine::GameObject::Create(engine(), "panel", root.get());
  auto& panel = panelObject->AddComponent<uikit::UIPanel>();
  panel.clipping = uikit::UIPanel::Clipping::SoftClip;
  // The region is a centre and a size: x from -100 to 100 and y from -50 to 50. The softness does
  // not shrink finalClipRegion, but constraining works within the inner range, here -90 to 90
  // across.
  panel.baseClipRegion = {0, 0, 200, 100};
  panel.clipSoftness = {10, 0};
  EXPECT_EQ(panel.finalClipRegion(), (engine::Vector4{0, 0, 200, 100}));
  struct Case {
    engine::Vector2 min, max, offset;
  } cases[] = {
      {{-50, -10}, {50, 10}, {0, 0}},  // inside
      {{60, 0}, {120, 10}, {-30, 0}},  // past the right edge less the softness
      {{-300, -10}, {-250, 10}, {210, 0}},
      {{-400, -10}, {0, 10}, {90, 0}},   // wider than the view: moved to cover it
      {{-100, -10}, {300, 10}, {0, 0}},  // covers the view already
  };
  // The offset is what must be added to the rectangle. A right edge at 120 needs 90 - 120 = -30,
  // and a left edge at -300 needs -90 + 300 = 210. The 400 wide one ending at 0 moves by 90, so
  // its right edge meets the view's.
  for (const Case& c : cases) EXPECT_EQ(panel.CalculateConstrainOffset(c.min, c.max), c.offset);
  auto& item = Widget("item", {150, 0, 0}, 20, 20, 0, panelObject.get());
  // The item spans 140 to 160, so it moves by -70 to end at 90, which puts its centre at 80. The
  // return value tells whether anything moved, hence false on the second call.
  EXPECT_TRUE(panel.ConstrainTargetToBounds(item.transform()));
  EXPECT_EQ(item.transform().localPosition(), (Vector3{80, 0, 0}));
  EXPECT_FALSE(panel.ConstrainTargetToBounds(item.transform()));
  panel.clipping = uikit::UIPanel::Clipping::None;  // the whole view: 1280 x 720 units
  EXPECT_EQ(panel.finalClipRegion(), (engine::Vector4{0, 0, 1280, 720}));
}

TEST_F(LayoutTest, GridsPlaceChildrenInCells) {
  auto gridObject = engine::GameObject::Create(engine(), "grid", root.get());
  // Created out of order so that only the sorting can produce a, b, c, e.
  for (const char* n : {"c", "a", "d", "b", "e"}) Widget(n, {}, 10, 10, 0, gridObject.get());
  auto& grid = gridObject->AddComponent<uikit::UIGrid>();
  grid.cellWidth = 100;
  grid.cellHeight = 50;
  grid.maxPerLine = 2;
  grid.sorting = uikit::UIGrid::Sorting::Alphabetic;
  gridObject->transform().Find("d")->gameObject().SetActive(false);
  // The inactive d takes no cell, so e moves up into the fourth one.
  grid.hideInactive = true;
  grid.Reposition();
  const auto pos = [&](const char* n) { return gridObject->transform().Find(n)->localPosition(); };
  EXPECT_EQ(pos("a"), (Vector3{0, 0, 0}));
  EXPECT_EQ(pos("b"), (Vector3{100, 0, 0}));
  EXPECT_EQ(pos("c"), (Vector3{0, -50, 0}));
  EXPECT_EQ(pos("e"), (Vector3{100, -50, 0}));
  grid.pivot = Pivot::Center;
  grid.arrangement = uikit::UIGrid::Arrangement::Vertical;
  // Asks for the arrangement on the next frame; the grid clears the flag once it is done.
  grid.repositionNow = true;
  Frame();
  // Vertical: a, b down the first column, c, e down the second; centred on the origin.
  EXPECT_EQ(pos("a"), (Vector3{-50, 25, 0}));
  // When vertical, maxPerLine is the length of a column. The cells span 100 by 50 between their
  // outer positions, so centring shifts them all by (-50, 25): b goes from (0, -50) to (-50, -25).
  EXPECT_EQ(pos("b"), (Vector3{-50, -25, 0}));
  EXPECT_EQ(pos("e"), (Vector3{50, -25, 0}));
  EXPECT_FALSE(grid.repositionNow);
}

TEST_F(LayoutTest, TablesSizeRowsAndColumnsByTheirItems) {
  auto tableObject = engine::GameObject::Create(engine(), "table", root.get());
  const int widths[] = {100, 60, 80, 40};
  for (int i = 0; i < 4; ++i) {
    // Each item is an empty holder with the widget one level below, so the table moves the holder
    // and measures the body.
    auto item = engine::GameObject::Create(engine(), "item" + std::to_string(i), tableObject.get());
    Widget("body", {}, widths[i], 50, 0, item.get());
  }
  auto& table = tableObject->AddComponent<uikit::UITable>();
  table.columns = 2;
  table.padding = {0, 5};
  table.Reposition();
  const auto pos = [&](int i) { return tableObject->transform().GetChild(i)->localPosition(); };
  // Column widths 100 and 60; rows 50 high, 5 padding above and below each item.
  // Narrower items sit in the middle of their column.
  EXPECT_TRUE(Near(pos(0), {50, -30, 0}));
  // The second column starts at 100 and is 60 wide, so its middle is 130. A row takes 5 + 50 + 5 =
  // 60, which puts the row centres at -30 and -90.
  EXPECT_TRUE(Near(pos(1), {130, -30, 0}));
  EXPECT_TRUE(Near(pos(2), {50, -90, 0}));
  EXPECT_TRUE(Near(pos(3), {130, -90, 0}));
  table.direction = uikit::UITable::Direction::Up;
  table.Reposition();
  EXPECT_TRUE(Near(pos(0), {50, 30, 0}));
  EXPECT_TRUE(Near(pos(2), {50, 90, 0}));
  const engine::Bounds b = uikit::UIMath::CalculateRelativeWidgetBounds(
      tableObject->transform(), tableObject->transform(), false);
  // The padding is not part of the bounds: the widgets reach from 5 to 115 upwards, 110 in all,
  // and over both columns, 160 across.
  EXPECT_TRUE(Near(b.size(), {160, 110, 0}));
}

// An item's widgets may sit on the item itself or below it: both measure alike, through the
// item's scale and the widgets' pivots, and a disabled widget counts only with inactive ones.
TEST_F(LayoutTest, TableItemsMeasureAlikeByTheirOwnOrTheirChildrenWidgets) {
  struct Case {
    const char* name;
    Pivot pivot;
    Vector3 scale;
  };
  const Case cases[] = {
      {"centred", Pivot::Center, {1, 1, 1}},
      {"top-left pivot, doubled", Pivot::TopLeft, {2, 2, 1}},
      {"bottom-right pivot, mirrored", Pivot::BottomRight, {-1, 0.5f, 1}},
  };
  const int widths[] = {100, 60, 80};
  const int heights[] = {50, 30, 40};
  for (const Case& c : cases) {
    for (const bool considerInactive : {false, true}) {
      // Index 0 holds the results with the widgets on the item itself, index 1 those with the
      // widgets on a child.
      std::vector<Vector3> placed[2];
      uikit::UIMath::TableLayout layouts[2];
      for (int below = 0; below < 2; ++below) {
        auto table = engine::GameObject::Create(engine(), "table", root.get());
        std::vector<engine::Transform*> items;
        for (int i = 0; i < 3; ++i) {
          auto item = engine::GameObject::Create(engine(), "item", table.get());
          item->transform().setLocalScale(c.scale);
          engine::GameObject* holder = item.get();
          // The returned handle is dropped at once, so this relies on the parent to keep the body
          // alive.
          if (below == 1) holder = engine::GameObject::Create(engine(), "body", item.get()).get();
          auto& w = holder->AddComponent<uikit::UISprite>();
          w.width = widths[i];
          w.height = heights[i];
          w.pivot = c.pivot;
          // A disabled, larger second widget on the last item.
          if (i == 2) {
            // Wider but lower than the item's 80 x 40 widget, so when it counts it changes the
            // measured width and not the height.
            auto& extra = holder->AddComponent<uikit::UISprite>();
            extra.width = 300;
            extra.height = 10;
            extra.setEnabled(false);
          }
          items.push_back(&item->transform());
        }
        uikit::UIMath::LayoutTable(items, 2, true, {3, 4}, considerInactive, false,
                                   layouts[below]);
        // Positions are copied out before the table and its items are destroyed.
        for (engine::Transform* t : items) placed[below].push_back(t->localPosition());
        table->Destroy();
      }
      const std::string what = std::string(c.name) + (considerInactive ? ", inactive too" : "");
      for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(placed[0][i], placed[1][i])) << what << " " << i;
      ASSERT_EQ(layouts[0].rows.size(), layouts[1].rows.size()) << what;
      for (std::size_t r = 0; r < layouts[0].rows.size(); ++r)
        EXPECT_TRUE(Near(layouts[0].rows[r].size(), layouts[1].rows[r].size())) << what << r;
      EXPECT_FLOAT_EQ(layouts[0].lastRowWidth, layouts[1].lastRowWidth) << what;
    }
  }
  // One case in numbers: centred, unscaled, the disabled widget left out. Columns 100 and 80
  // wide, rows 50 and 40 high, padding (3, 4).
  auto table = engine::GameObject::Create(engine(), "table", root.get());
  std::vector<engine::Transform*> items;
  for (int i = 0; i < 3; ++i) {
    auto item = engine::GameObject::Create(engine(), "item", table.get());
    auto& w = item->AddComponent<uikit::UISprite>();
    w.width = widths[i];
    w.height = heights[i];
    items.push_back(&item->transform());
  }
  uikit::UIMath::TableLayout layout;
  uikit::UIMath::LayoutTable(items, 2, true, {3, 4}, false, false, layout);
  // Each cell adds the padding on both sides. The first centre is 3 + 50 = 53 across and 4 + 25 =
  // 29 down. The second cell starts at 106, so its centre is 106 + 3 + 30 = 139. The second row
  // starts at 58, so its centre is 58 + 4 + 20 = 82 down.
  EXPECT_TRUE(Near(items[0]->localPosition(), {53, -29, 0}));
  EXPECT_TRUE(Near(items[1]->localPosition(), {139, -29, 0}));
  EXPECT_TRUE(Near(items[2]->localPosition(), {53, -82, 0}));
  ASSERT_EQ(layout.rows.size(), 2u);
  // A row's bounds leave the padding out, while lastRowWidth includes it and goes by the column:
  // 100 + 2 x 3 = 106, although the item there is only 80 wide.
  EXPECT_FLOAT_EQ(layout.rows[0].size().y, 50);
  EXPECT_FLOAT_EQ(layout.lastRowWidth, 106);
}

// A caller keeps its layout between arrangements; what it remembers of the items must follow
// widgets added, destroyed and disabled since.
TEST_F(LayoutTest, TableLaidOutAgainMeasuresTheWidgetsItemsHaveNow) {
  auto table = engine::GameObject::Create(engine(), "table", root.get());
  std::vector<engine::Transform*> items;
  std::vector<uikit::UISprite*> sprites;
  for (int i = 0; i < 2; ++i) {
    auto item = engine::GameObject::Create(engine(), "item", table.get());
    auto& w = item->AddComponent<uikit::UISprite>();
    w.width = 100;
    w.height = 20;
    sprites.push_back(&w);
    items.push_back(&item->transform());
  }
  uikit::UIMath::TableLayout layout;
  // Arranges again with the same layout object and returns the second item's centre. Zero columns
  // puts both items in one row, so that x is the first item's width plus half of 100 and shows how
  // the first was measured.
  const auto secondX = [&] {
    uikit::UIMath::LayoutTable(items, 0, true, {}, false, false, layout);
    return items[1]->localPosition().x;
  };
  EXPECT_FLOAT_EQ(secondX(), 150);
  auto& wide = items[0]->gameObject().AddComponent<uikit::UISprite>();
  wide.width = 300;
  EXPECT_FLOAT_EQ(secondX(), 350) << "a widget added since";
  // No frame runs before the next arrangement, so a destroyed widget must stop counting at once.
  wide.Destroy();
  EXPECT_FLOAT_EQ(secondX(), 150) << "a widget destroyed since";
  sprites[0]->setEnabled(false);
  // With its only widget disabled the first item measures zero, which leaves just the second
  // item's 50.
  EXPECT_FLOAT_EQ(secondX(), 50) << "a widget disabled since";
  // Enabled again first, so that the inactive item alone accounts for the next result.
  sprites[0]->setEnabled(true);
  items[0]->gameObject().SetActive(false);
  EXPECT_FLOAT_EQ(secondX(), 50) << "an item made inactive";
  items[0]->gameObject().SetActive(true);
  sprites[0]->width = 40;
  EXPECT_FLOAT_EQ(secondX(), 90) << "a widget resized";
}

}  // namespace
