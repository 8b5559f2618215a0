#include <gtest/gtest.h>

#include <tuple>

#include "PictureFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "uikit/UILabel.h"
#include "uikit/UIPanel.h"
#include "uikit/UIRoot.h"
#include "uikit/UISprite.h"
#include "uikit/UITexture.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
using uikit::UIPanel;
using uikit::UISprite;

// A 200x100 screen under a UI root of active height 100: one UI unit is one pixel and the UI
// origin is the screen's centre (100, 50). The UI camera clears to white.
class PanelPictureTest : public testsupport::PictureFixture {
 protected:
  static constexpr int kUILayer = 5;

  PanelPictureTest() {
    root = GameObject::Create(engine(), "UI Root");
    root->setLayer(kUILayer);
    root->AddComponent<uikit::UIRoot>().setActiveHeight(100);
    AddFlatCamera(*root, kUILayer);
  }

  UIPanel& Panel(const char* name, int depth = 0) {
    auto go = GameObject::Create(engine(), name, root.get());
    go->setLayer(kUILayer);
    UIPanel& p = go->AddComponent<UIPanel>();
    p.depth = depth;
    return p;
  }
  template <class W = UISprite>
  W& Widget(UIPanel& panel, engine::Vector3 at, int w, int h, Color color, int depth = 0) {
    auto go = GameObject::Create(engine(), "widget", &panel.gameObject());
    go->setLayer(kUILayer);
    go->transform().setLocalPosition(at);
    W& widget = go->template AddComponent<W>();
    widget.width = w;
    widget.height = h;
    widget.color = color;
    widget.depth = depth;
    return widget;
  }

  std::shared_ptr<GameObject> root;
};

TEST_F(PanelPictureTest, WidgetsLandOnTheirUIPixels) {
  UIPanel& panel = Panel("panel");
  Widget(panel, {-50, 20, 0}, 20, 10, Color::Red);  // pixels 40..60 by 65..75
  Render();
  EXPECT_TRUE(PixelIs(41, 66, kRed));
  EXPECT_TRUE(PixelIs(59, 74, kRed));
  for (const auto& [x, y] : {std::pair{38, 70}, {62, 70}, {50, 63}, {50, 77}})
    EXPECT_TRUE(PixelIs(x, y, kWhite));
}

TEST_F(PanelPictureTest, WidgetDepthThenPanelDepthDecideWhatShows) {
  UIPanel& low = Panel("low", 0);
  UIPanel& high = Panel("high", 1);
  Widget(low, {0, 0, 0}, 40, 40, Color::Red, 5);
  Widget(low, {0, 0, 0}, 20, 20, Color::Green, 6);   // above the red in its panel
  Widget(high, {20, 0, 0}, 20, 20, Color::Blue, 0);  // above both: a higher panel depth
  Render();
  EXPECT_TRUE(PixelIs(95, 50, kGreen));
  EXPECT_TRUE(PixelIs(85, 50, kRed));
  EXPECT_TRUE(PixelIs(115, 50, kBlue));
  high.depth = -1;  // now below the lower panel, which covers it where they overlap
  Render();
  EXPECT_TRUE(PixelIs(115, 50, kRed));
  EXPECT_TRUE(PixelIs(125, 50, kBlue));
}

TEST_F(PanelPictureTest, ClipRegionCutsAWidgetAndSoftEdgesFade) {
  UIPanel& panel = Panel("scroll");
  panel.clipping = UIPanel::Clipping::SoftClip;
  panel.baseClipRegion = {0, 0, 40, 40};  // pixels 80..119 by 30..69
  panel.clipSoftness = {0, 0};
  Widget(panel, {0, 0, 0}, 100, 60, Color::Red);  // pixels 50..149 by 20..79
  Render();
  // The last pixel inside and the first outside, on each edge.
  for (const auto& [x, y, inside] : {std::tuple{80, 50, true}, {79, 50, false}, {119, 50, true},
                                     {120, 50, false}, {100, 30, true}, {100, 29, false},
                                     {100, 69, true}, {100, 70, false}}) {
    EXPECT_TRUE(PixelIs(x, y, inside ? kRed : kWhite)) << x << ", " << y;
  }
  // The offset moves the region (a scroll view's content the other way).
  panel.clipOffset = {30, 0};  // now 110..150
  Render();
  EXPECT_TRUE(PixelIs(100, 50, kWhite));
  EXPECT_TRUE(PixelIs(140, 50, kRed));
  EXPECT_TRUE(PixelIs(152, 50, kWhite));  // the widget ends at 150 anyway
  // Soft edges 10 wide: full colour inside them, fading across them.
  panel.clipOffset = {};
  panel.clipSoftness = {10, 0};
  Render();
  EXPECT_TRUE(PixelIs(100, 50, kRed));
  const Color32 outer = Pixel(82, 50);
  const Color32 inner = Pixel(88, 50);
  EXPECT_GT(outer.g, inner.g);      // more white near the edge
  EXPECT_GT(inner.g, 10);           // but faded
  EXPECT_NEAR(Pixel(85, 50).g, 255 - 0.55 * 255, 20);  // about half way across the band
}

TEST_F(PanelPictureTest, HalfPanelAlphaBlendsOverWhite) {
  UIPanel& panel = Panel("faded");
  panel.panelAlpha = 0.5f;
  Widget(panel, {0, 0, 0}, 40, 40, Color::Black);
  Render();
  EXPECT_TRUE(PixelIs(100, 50, {128, 128, 128, 255}, 2));
  panel.panelAlpha = 0;
  Render();
  EXPECT_TRUE(PixelIs(100, 50, kWhite));
}

TEST_F(PanelPictureTest, TextureWidgetsAndSpriteFillDraw) {
  UIPanel& panel = Panel("panel");
  // A 2x1 texture, left red and right blue, stretched over 40x20.
  auto& tex = Widget<uikit::UITexture>(panel, {0, 0, 0}, 40, 20, Color::White);
  tex.mainTexture = engine::Texture2D::Create(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
  // A bar half filled from the left.
  UISprite& bar = Widget(panel, {0, -30, 0}, 100, 10, Color::Green);
  bar.fillAmount = 0.5f;  // pixels 50..100
  Render();
  EXPECT_TRUE(PixelIs(85, 50, kRed));
  EXPECT_TRUE(PixelIs(115, 50, kBlue));
  EXPECT_TRUE(PixelIs(60, 20, kGreen));
  EXPECT_TRUE(PixelIs(110, 20, kWhite));
}

TEST_F(PanelPictureTest, SlicedSpriteKeepsItsCornersAndStretchesItsMiddle) {
  // A 6x6 texture: a 2 pixel blue frame around a red middle; the border is 2 on every side.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool frame = x < 2 || x > 3 || y < 2 || y > 3;
      rgba.insert(rgba.end(), {std::uint8_t(frame ? 0 : 255), 0, std::uint8_t(frame ? 255 : 0), 255});
    }
  UIPanel& panel = Panel("panel");
  UISprite& s = Widget(panel, {0, 0, 0}, 60, 40, Color::White);  // pixels 70..130 by 30..70
  s.sprite = engine::Sprite::Create(engine::Texture2D::Create(6, 6, std::move(rgba)),
                                    {0, 0, 6, 6}, {0.5f, 0.5f});
  s.border = {2, 2, 2, 2};
  Render();
  EXPECT_TRUE(PixelIs(70, 50, kBlue));   // the left edge stays 2 pixels wide
  EXPECT_TRUE(PixelIs(71, 50, kBlue));
  EXPECT_TRUE(PixelIs(73, 50, kRed));    // the middle stretches to it
  EXPECT_TRUE(PixelIs(100, 50, kRed));
  EXPECT_TRUE(PixelIs(126, 50, kRed));
  EXPECT_TRUE(PixelIs(129, 50, kBlue));
  EXPECT_TRUE(PixelIs(100, 31, kBlue));  // the bottom edge
  EXPECT_TRUE(PixelIs(100, 33, kRed));
  EXPECT_TRUE(PixelIs(100, 68, kBlue));  // the top edge
}

// Drawn scaled, the slices of a sliced sprite meet between pixels; they still meet without a
// line of background between them, across and up, wherever the sprite stands.
TEST_F(PanelPictureTest, SlicedSpriteDrawnScaledHasNoSeams) {
  // A 12x12 texture: a 4 pixel blue frame around a red middle; the border is 4 on every side.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool frame = x < 4 || x > 7 || y < 4 || y > 7;
      rgba.insert(rgba.end(), {std::uint8_t(frame ? 0 : 255), 0, std::uint8_t(frame ? 255 : 0), 255});
    }
  const auto texture = engine::Texture2D::Create(12, 12, std::move(rgba));
  root->GetComponent<uikit::UIRoot>()->setActiveHeight(160);  // a UI unit is 0.625 pixels
  UIPanel& panel = Panel("panel");
  for (const float offset : {0.0f, 0.3f, 0.5f, 0.8f, 1.1f}) {
    SCOPED_TRACE(offset);
    UISprite& s = Widget(panel, {offset, offset, 0}, 91, 67, Color::White);
    s.sprite = engine::Sprite::Create(texture, {0, 0, 12, 12}, {0.5f, 0.5f});
    s.border = {4, 4, 4, 4};
    Render();
    // About 57 by 42 pixels around the centre (100, 50); the rows and columns inside the edges.
    for (int x = 74; x <= 126; ++x) EXPECT_FALSE(PixelIs(x, 50, kWhite)) << "column " << x;
    for (int y = 32; y <= 68; ++y) EXPECT_FALSE(PixelIs(100, y, kWhite)) << "row " << y;
    s.gameObject().Destroy();
    Frame();
  }
}

TEST_F(PanelPictureTest, PanelKeepsGeometryUntilAWidgetChanges) {
  UIPanel& panel = Panel("panel");
  UISprite& a = Widget(panel, {-40, 0, 0}, 20, 20, Color::Red);
  Widget(panel, {40, 0, 0}, 20, 20, Color::Blue);
  Render();
  const auto built = panel.geometryBuilds();
  EXPECT_EQ(built, 2u);
  Render();
  EXPECT_EQ(panel.geometryBuilds(), built);  // nothing changed: nothing built
  a.width = 30;
  Render();
  EXPECT_EQ(panel.geometryBuilds(), built + 1);
  EXPECT_TRUE(PixelIs(46, 50, kRed));
  // Moving the panel moves its widgets without building them again.
  panel.transform().setLocalPosition({10, 0, 0});
  Render();
  EXPECT_EQ(panel.geometryBuilds(), built + 1);
  EXPECT_TRUE(PixelIs(56, 50, kRed));
  EXPECT_TRUE(PixelIs(151, 50, kBlue));
}

TEST_F(PanelPictureTest, WidgetsFollowTheCameraAndTheScreenWithoutBeingBuiltAgain) {
  UIPanel& panel = Panel("panel");
  Widget(panel, {-40, 0, 0}, 20, 20, Color::Red);  // pixels 50..69 by 40..59
  Render();
  const auto built = panel.geometryBuilds();
  EXPECT_TRUE(PixelIs(52, 50, kRed));
  // The camera 10 to the right: the widget 10 pixels to the left.
  engine::Camera& camera = *engine::Camera::allCameras(engine()).front();
  camera.transform().setLocalPosition({10, 0, 0});
  Render();
  EXPECT_TRUE(PixelIs(42, 50, kRed));
  EXPECT_TRUE(PixelIs(62, 50, kWhite));
  // The camera drawing to the right half of the screen only: the view moves by half the screen.
  camera.transform().setLocalPosition({});
  camera.rect = {0.5f, 0, 0.5f, 1};
  Render();
  int red = 0;
  for (int x = 0; x < 200; ++x) red += PixelIs(x, 50, kRed) ? (x >= 100 ? 1 : -1000) : 0;
  EXPECT_GT(red, 0);  // on the right half only
  EXPECT_EQ(panel.geometryBuilds(), built);
}

// A name too long for its one-line label (a stage title, a list row): as it stands it runs over
// the rectangle's top and bottom; shrunk to fit it stays inside, at a smaller size.
TEST_F(PanelPictureTest, LongTextRunsOverItsLabelUnlessShrunkToFit) {
  for (const bool shrink : {false, true}) {
    SCOPED_TRACE(shrink);
    UIPanel& panel = Panel("panel");
    Widget(panel, {0, 0, 0}, 200, 100, Color::Black, -1);
    auto& label = Widget<uikit::UILabel>(panel, {0, 0, 0}, 120, 30, Color::White);
    label.text = "第一关森林深处的古老神殿与秘密花园的最终决战";
    label.fontSize = 20;
    label.shrinkToFit = shrink;
    Render();
    // The rectangle is pixels 40..160 by 35..65.
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        const bool ink = Pixel(x, y).r > 60;
        const bool in = x >= 40 && x < 160 && y >= 35 && y < 65;
        (in ? inside : outside) += ink ? 1 : 0;
      }
    EXPECT_GT(inside, 200);
    if (shrink) {
      EXPECT_EQ(outside, 0);
      EXPECT_LE(label.printedSize().y, 30.0f);
    } else {
      EXPECT_GT(outside, 100);
    }
    panel.gameObject().Destroy();
    Frame();
  }
}

TEST_F(PanelPictureTest, ChineseLabelDrawsInsideItsRectangleOnly) {
  UIPanel& panel = Panel("panel");
  Widget(panel, {0, 0, 0}, 200, 100, Color::Black, -1);  // a dark backdrop
  auto& label = Widget<uikit::UILabel>(panel, {0, 0, 0}, 120, 60, Color::White);
  label.text = "登录游戏，[ff0000]开始[-]冒险吧";  // wraps inside 120: two lines
  label.fontSize = 24;
  Render();
  // The rectangle is pixels 40..160 by 20..80.
  int inside = 0;
  int red = 0;
  int outside = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      const Color32 p = Pixel(x, y);
      const bool ink = p.r > 60 || p.g > 60;
      const bool in = x >= 40 && x < 160 && y >= 20 && y < 80;
      if (ink && in) ++inside;
      if (ink && !in) ++outside;
      if (in && p.r > 150 && p.g < 60) ++red;
    }
  }
  EXPECT_GT(inside, 300);  // ideographs of 24 pixels leave plenty of ink
  EXPECT_GT(red, 20);      // the colour tag shows
  EXPECT_EQ(outside, 0);
  // Both lines show: ink in the upper and in the lower half of the rectangle.
  const auto inkInRows = [&](int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 40; x < 160; ++x) n += Pixel(x, y).r > 60 ? 1 : 0;
    return n;
  };
  EXPECT_GT(inkInRows(50, 80), 100);
  EXPECT_GT(inkInRows(20, 50), 100);
}

TEST_F(PanelPictureTest, ClippedLabelsAndGlyphsAddedAfterTheFirstFrameShow) {
  Widget(Panel("back", -1), {0, 0, 0}, 200, 100, Color::Black);
  UIPanel& panel = Panel("panel");
  panel.clipping = UIPanel::Clipping::SoftClip;
  panel.baseClipRegion = {-50, 0, 100, 100};  // pixels 0..100
  auto& first = Widget<uikit::UILabel>(panel, {0, 25, 0}, 180, 30, Color::White);
  first.fontSize = 20;
  first.text = "正在检查资源更新";
  Render();
  const auto ink = [&](int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Pixel(x, y).g > 60 ? 1 : 0;
    return n;
  };
  EXPECT_GT(ink(0, 100, 60, 90), 150);
  EXPECT_EQ(ink(100, 200, 0, 100), 0);  // cut by the clip region
  const std::size_t textures = renderer_->stats().textures;
  // New characters go into the atlas page already drawn from: the next frame shows them, from
  // the same texture, only the rectangle of the new glyphs uploaded again.
  auto& second = Widget<uikit::UILabel>(panel, {0, -25, 0}, 180, 30, Color::White);
  second.fontSize = 20;
  second.text = "网络错误重新登录";
  Render();
  EXPECT_GT(ink(0, 100, 10, 40), 150);
  EXPECT_GT(ink(0, 100, 60, 90), 150);
  EXPECT_EQ(ink(100, 200, 0, 100), 0);
  EXPECT_EQ(renderer_->stats().textureUploads, 0u);
  EXPECT_EQ(renderer_->stats().textureUpdates, 1u);
  EXPECT_LT(renderer_->stats().texelsUploaded, 200u * 40u);  // eight glyphs on one shelf
  EXPECT_EQ(renderer_->stats().textures, textures);
}

}  // namespace
