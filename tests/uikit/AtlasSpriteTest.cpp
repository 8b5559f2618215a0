#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/resources/AtlasAsset.h"
#include "engine/scene/GameObject.h"
#include "uikit/UIGeometry.h"
#include "uikit/UISprite.h"

namespace {

using engine::AtlasAsset;

// A 64x32 atlas with a sliced "panel" (30x28 at x 20, y 2 from the top; border left 4, bottom 5,
// right 6, top 7) and a plain "dot".
class AtlasSpriteTest : public testsupport::EngineFixture {
 protected:
  AtlasSpriteTest() {
    atlas = std::make_shared<AtlasAsset>(
        "a.png", 64, 32,
        std::vector<AtlasAsset::Entry>{{"panel", 20, 2, 30, 28, {4, 5, 6, 7}},
                                       {"dot", 0, 0, 4, 4, {}}});
    std::string error;
    EXPECT_TRUE(atlas->AttachTexture(
        engine::TextureAsset(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255)), error));
    go = engine::GameObject::Create(engine(), "sprite");
    sprite = &go->AddComponent<uikit::UISprite>();
    sprite->width = 100;
    sprite->height = 60;
    sprite->atlas = atlas;
  }
  uikit::UIGeometry Fill() {
    uikit::UIGeometry g;
    sprite->OnFill(g);
    return g;
  }

  std::shared_ptr<AtlasAsset> atlas;
  std::shared_ptr<engine::GameObject> go;
  uikit::UISprite* sprite = nullptr;
};

TEST_F(AtlasSpriteTest, ASlicedSpriteMakesNineQuadsWithTheirRectsAndUVs) {
  sprite->spriteName = "panel";
  const uikit::UIGeometry g = Fill();
  EXPECT_EQ(g.texture, atlas->texture().get());
  ASSERT_EQ(g.vertices.size(), 36u);
  // Cuts of the 100x60 widget centred on its origin, and of the sprite's texture rectangle
  // (x 20..50, y 2..30 counted from the bottom row) in texture coordinates.
  const float xs[4] = {-50, -46, 44, 50};
  const float ys[4] = {-30, -25, 23, 30};
  const float us[4] = {20 / 64.f, 24 / 64.f, 44 / 64.f, 50 / 64.f};
  const float vs[4] = {2 / 32.f, 7 / 32.f, 23 / 32.f, 30 / 32.f};
  int quad = 0;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i, ++quad) {
      SCOPED_TRACE("quad " + std::to_string(quad));
      const uikit::UIVertex& low = g.vertices[quad * 4];       // (x0, y0)
      const uikit::UIVertex& high = g.vertices[quad * 4 + 2];  // (x1, y1)
      EXPECT_FLOAT_EQ(low.position.x, xs[i]);
      EXPECT_FLOAT_EQ(low.position.y, ys[j]);
      EXPECT_FLOAT_EQ(high.position.x, xs[i + 1]);
      EXPECT_FLOAT_EQ(high.position.y, ys[j + 1]);
      EXPECT_FLOAT_EQ(low.u, us[i]);
      EXPECT_FLOAT_EQ(low.v, vs[j]);
      EXPECT_FLOAT_EQ(high.u, us[i + 1]);
      EXPECT_FLOAT_EQ(high.v, vs[j + 1]);
    }
  }
}

TEST_F(AtlasSpriteTest, TheNamePicksTheEntryAndAChangeRefills) {
  sprite->spriteName = "dot";
  const std::uint64_t dotKey = sprite->fillKey();
  uikit::UIGeometry g = Fill();
  ASSERT_EQ(g.vertices.size(), 4u);  // no border: one quad
  EXPECT_FLOAT_EQ(g.vertices[0].v, 28 / 32.f);  // the top-left 4x4 of the image
  EXPECT_FLOAT_EQ(g.vertices[2].u, 4 / 64.f);
  sprite->spriteName = "panel";
  EXPECT_NE(sprite->fillKey(), dotKey);
  // A name not in the atlas draws the widget's own sprite: none, a flat rectangle.
  sprite->spriteName = "missing";
  g = Fill();
  EXPECT_EQ(g.texture, nullptr);
  EXPECT_EQ(g.vertices.size(), 4u);
}

}  // namespace
