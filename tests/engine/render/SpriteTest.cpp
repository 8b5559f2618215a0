/*
 * Checks bilinear sampling of a tiny texture, directly and through sprites that cover part or all
 * of it, and that unusable sizes and rectangles give a null result with one logged error each.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace {

using engine::Texture2D;

// 2x2 texture whose alpha is 0 at the bottom-left pixel and 255 elsewhere; red marks x.
std::shared_ptr<Texture2D> Quad() {
  // Four bytes a pixel, bottom row first: transparent black, red, then opaque black, red.
  return Texture2D::Create(2, 2, {0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 0, 0, 255});
}

TEST(Texture2DTest, BilinearSamplesBetweenPixelCentres) {
  const auto tex = Quad();
  ASSERT_TRUE(tex);
  struct Case {
    float u, v, alpha, red;
  } cases[] = {
      {0.25f, 0.25f, 0, 0},                           // bottom-left centre
      {0.75f, 0.25f, 1, 1},                           // bottom-right centre
      {0.5f, 0.5f, 0.75f, 0.5f},                      // the middle mixes all four
      {0.5f, 0.25f, 0.5f, 0.5f}, {0.0f, 0.0f, 0, 0},  // clamped at the edge
      {-3.0f, 9.0f, 1, 0},                            // outside: clamped to the top-left pixel
  };
  // Pixel centres lie at 0.25 and 0.75. In the middle, three of four pixels are opaque and two are
  // red, hence 0.75 and 0.5.
  for (const Case& c : cases) {
    const engine::Color px = tex->GetPixelBilinear(c.u, c.v);
    EXPECT_NEAR(px.a, c.alpha, 1e-5f) << c.u << "," << c.v;
    EXPECT_NEAR(px.r, c.red, 1e-5f) << c.u << "," << c.v;
  }
}

TEST(Texture2DTest, BadSizesAreRefused) {
  testsupport::LogCapture log;
  // 2 x 2 pixels of four bytes need 16, so 15 is one short.
  EXPECT_FALSE(Texture2D::Create(2, 2, std::vector<std::uint8_t>(15)));
  // Empty data does match a zero width, so the size itself has to be refused.
  EXPECT_FALSE(Texture2D::Create(0, 2, {}));
  EXPECT_FALSE(Texture2D::Create(-1, -1, {}));
  EXPECT_EQ(log.Errors().size(), 3u);
}

TEST(SpriteTest, SamplesItsOwnRectangleOfTheTexture) {
  const auto tex = Quad();
  // The right column only: opaque everywhere.
  const auto right = engine::Sprite::Create(tex, {1, 0, 1, 2}, {0.5f, 0.5f}, 1);
  ASSERT_TRUE(right);
  // The pivot goes in as a fraction of the rectangle and comes out in pixels: half of 1 x 2 is
  // (0.5, 1).
  EXPECT_EQ(right->pivot(), (engine::Vector2{0.5f, 1}));
  EXPECT_EQ(right->size(), (engine::Vector2{1, 2}));
  EXPECT_NEAR(right->SampleBilinear(0.5f, 0.25f).a, 1.0f, 1e-5f);
  // Unlike the texture, which clamps, a sprite is transparent beyond its edge.
  EXPECT_EQ(right->SampleBilinear(1.01f, 0.5f).a, 0.0f);  // outside the sprite
  const auto whole = engine::Sprite::Create(tex, {0, 0, 2, 2}, {0, 0}, 100);
  EXPECT_NEAR(whole->SampleBilinear(0.25f, 0.25f).a, 0.0f, 1e-5f);
  // Size is in world units: 2 pixels at 100 a unit make 0.02.
  EXPECT_EQ(whole->size(), (engine::Vector2{0.02f, 0.02f}));
}

TEST(SpriteTest, BadSpritesAreRefused) {
  testsupport::LogCapture log;
  const auto tex = Quad();
  EXPECT_FALSE(engine::Sprite::Create(nullptr, {0, 0, 1, 1}, {}));
  // Starting at x = 1 with width 2 reaches 3, past the 2-pixel texture.
  EXPECT_FALSE(engine::Sprite::Create(tex, {1, 1, 2, 1}, {}));
  EXPECT_FALSE(engine::Sprite::Create(tex, {0, 0, 0, 1}, {}));
  // Zero pixels a unit would make the size a division by zero.
  EXPECT_FALSE(engine::Sprite::Create(tex, {0, 0, 1, 1}, {}, 0));
  EXPECT_EQ(log.Errors().size(), 4u);
}

}  // namespace
