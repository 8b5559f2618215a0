#include <gtest/gtest.h>

#include "PictureFixture.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::Camera;
using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vector3;

// A 200x100 screen. The orthographic camera (size 5) at z = -10 shows 20 x 10 world units,
// 10 pixels a unit, the world origin at pixel (100, 50).
class ScenePictureTest : public testsupport::PictureFixture {
 protected:
  Camera& MakeCamera(Vector3 position, bool orthographic, const char* name = "camera") {
    auto go = GameObject::Create(engine(), name);
    go->transform().setLocalPosition(position);
    Camera& camera = go->AddComponent<Camera>();
    camera.orthographic = orthographic;
    camera.fieldOfView = 90;
    camera.nearClipPlane = 0.1f;
    camera.clearFlags = Camera::ClearFlags::SolidColor;
    camera.backgroundColor = Color::Black;
    return camera;
  }
  SpriteRenderer& MakeSprite(Color32 color, Vector3 position, int layer = 0, int side = 10) {
    auto go = GameObject::Create(engine(), "sprite");
    go->setLayer(layer);
    go->transform().setLocalPosition(position);
    SpriteRenderer& r = go->AddComponent<SpriteRenderer>();
    r.sprite = SolidSprite(color, side);
    return r;
  }
};

TEST_F(ScenePictureTest, RedSpriteLandsWhereTheOrthographicCameraPutsIt) {
  MakeCamera({0, 0, -10}, true);
  MakeSprite(kRed, {2, 1, 0});  // 1 x 1 unit: pixels 115..125 by 55..65
  Render();
  EXPECT_TRUE(PixelIs(116, 56, kRed));
  EXPECT_TRUE(PixelIs(124, 64, kRed));
  for (const auto& [x, y] : {std::pair{113, 60}, {127, 60}, {120, 53}, {120, 67}})
    EXPECT_TRUE(PixelIs(x, y, kBlack));
}

TEST_F(ScenePictureTest, RedSpriteLandsWhereThePerspectiveCameraPutsIt) {
  MakeCamera({0, 0, 0}, false);
  // Field of view 90 at distance 4: 8 units across the 100 pixel height, 12.5 pixels a unit; the
  // point (2, 1, 4) is at pixel (125, 62.5), the sprite spans 118.75..131.25 by 56.25..68.75
  // (the software renderer may snap the edges to whole pixels).
  MakeSprite(kRed, {2, 1, 4});
  Render();
  EXPECT_TRUE(PixelIs(125, 62, kRed));
  EXPECT_TRUE(PixelIs(120, 58, kRed));
  EXPECT_TRUE(PixelIs(129, 67, kRed));
  for (const auto& [x, y] : {std::pair{116, 62}, {134, 62}, {125, 54}, {125, 71}})
    EXPECT_TRUE(PixelIs(x, y, kBlack));
  // Behind the camera nothing is drawn.
  MakeSprite(kGreen, {-2, -1, -4});
  Render();
  EXPECT_TRUE(PixelIs(75, 37, kBlack));
}

TEST_F(ScenePictureTest, ACameraOverTheWholeScreenIsTheOnlyClear) {
  Camera& camera = MakeCamera({0, 0, -10}, true);
  camera.backgroundColor = Color::Blue;
  struct Case {
    engine::Rect rect;
    std::uint64_t clears;  // the screen's black, then the camera's own
    Color32 corner;
  } cases[] = {
      {{0, 0, 1, 1}, 1, kBlue},
      {{0.5f, 0, 0.5f, 1}, 2, kBlack},
  };
  for (const Case& c : cases) {
    camera.rect = c.rect;
    Render();
    EXPECT_EQ(renderer_->stats().clears, c.clears);
    EXPECT_TRUE(PixelIs(1, 1, c.corner));
    EXPECT_TRUE(PixelIs(198, 98, kBlue));
  }
}

TEST_F(ScenePictureTest, SortingOrderThenDistanceDecideWhichSpriteShows) {
  MakeCamera({0, 0, -10}, true);
  struct Case {
    float redZ, greenZ;
    int redOrder, greenOrder;
    Color32 shown;
  } cases[] = {
      {0, 1, 0, 0, kRed},     // the nearer one is drawn last
      {1, 0, 0, 0, kGreen},
      {0, 1, 0, 1, kGreen},   // a higher sorting order wins over distance
      {1, 0, 1, 0, kRed},
  };
  for (const Case& c : cases) {
    SpriteRenderer& red = MakeSprite(kRed, {0, 0, c.redZ});
    SpriteRenderer& green = MakeSprite(kGreen, {0, 0, c.greenZ});
    red.sortingOrder = c.redOrder;
    green.sortingOrder = c.greenOrder;
    Render();
    EXPECT_TRUE(PixelIs(100, 50, c.shown)) << "red z " << c.redZ << " order " << c.redOrder;
    red.gameObject().Destroy();
    green.gameObject().Destroy();
    Frame();
  }
}

TEST_F(ScenePictureTest, ColourPropertyBlockFlipAndAlphaTintTheSprite) {
  MakeCamera({0, 0, -10}, true);
  // Left half white, right half blue: a flip shows the blue on the left.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      rgba.insert(rgba.end(), {std::uint8_t(x < 5 ? 255 : 0), std::uint8_t(x < 5 ? 255 : 0), 255,
                               255});
  SpriteRenderer& r = MakeSprite(kWhite, {0, 0, 0});
  r.sprite = engine::Sprite::Create(engine::Texture2D::Create(10, 10, std::move(rgba)),
                                    {0, 0, 10, 10}, {0.5f, 0.5f}, 10);
  Render();
  EXPECT_TRUE(PixelIs(97, 50, kWhite));
  EXPECT_TRUE(PixelIs(103, 50, kBlue));
  r.flipX = true;
  Render();
  EXPECT_TRUE(PixelIs(97, 50, kBlue));
  EXPECT_TRUE(PixelIs(103, 50, kWhite));
  r.flipX = false;
  r.color = {1, 0, 0, 1};
  r.propertyBlock.SetColor("_Color", {1, 1, 1, 0.5f});  // half red over black
  Render();
  EXPECT_TRUE(PixelIs(97, 50, {128, 0, 0, 255}, 2));
}

TEST_F(ScenePictureTest, CamerasComposeByDepthRectAndCullingMask) {
  Camera& world = MakeCamera({0, 0, -10}, true, "world");
  world.cullingMask = 1u << 0;
  world.backgroundColor = Color::Blue;
  Camera& overlay = MakeCamera({0, 0, -10}, true, "overlay");
  overlay.cullingMask = 1u << 8;
  overlay.depth = 1;
  overlay.clearFlags = Camera::ClearFlags::Depth;
  overlay.rect = {0, 0, 0.5f, 1};  // the left half
  overlay.orthographicSize = 5;
  MakeSprite(kRed, {5, 0, 0}, 0, 20);     // 2 x 2 units around pixel (150, 50)
  MakeSprite(kGreen, {-2.5f, 0, 0}, 8, 20);  // in the overlay's half view: around (50 - 12.5, 50)
  Render();
  EXPECT_TRUE(PixelIs(150, 50, kRed));     // the world camera draws layer 0
  EXPECT_TRUE(PixelIs(10, 90, kBlue));     // its background shows under the overlay
  // The overlay is 100 pixels wide for 20 units high and 10 wide: 10 pixels a unit, its centre
  // at pixel 50.
  EXPECT_TRUE(PixelIs(25, 50, kGreen));
  EXPECT_TRUE(PixelIs(75, 50, kBlue));     // the world camera's view there shows no green
  // With the overlay drawn first, the world camera clears over it.
  overlay.depth = -1;
  Render();
  EXPECT_TRUE(PixelIs(25, 50, kBlue));
  EXPECT_TRUE(PixelIs(150, 50, kRed));
}

TEST_F(ScenePictureTest, LineRendererDrawsItsWidthBetweenItsPoints) {
  MakeCamera({0, 0, -10}, true);
  auto go = GameObject::Create(engine(), "line");
  auto& line = go->AddComponent<engine::LineRenderer>();
  line.setPositionCount(2);
  line.SetPosition(0, {-5, 0, 0});
  line.SetPosition(1, {5, 0, 0});
  line.startWidth = line.endWidth = 1;  // 10 pixels
  line.startColor = line.endColor = Color::Green;
  Render();
  EXPECT_TRUE(PixelIs(100, 50, kGreen));
  EXPECT_TRUE(PixelIs(60, 53, kGreen));
  EXPECT_TRUE(PixelIs(100, 57, kBlack));
  EXPECT_TRUE(PixelIs(40, 50, kBlack));
}

}  // namespace
