/*
 * Checks the description of a sprite atlas: named rectangles on one image, written to and parsed
 * from JSON, and turned into sprites once the image is attached. Parsing must refuse documents
 * whose rectangles or borders do not fit, so each bad case names the part of the error text it
 * expects. Sprites depend on order: AttachTexture has to succeed before GetSprite returns any.
 */
#include <gtest/gtest.h>

#include "engine/resources/AtlasAsset.h"

namespace {

using engine::AtlasAsset;

TEST(AtlasAssetTest, JsonRoundTrips) {
  const AtlasAsset atlas("game.png", 64, 32,
                         {{"tile", 2, 2, 16, 16, {}},
                          {"panel", 20, 2, 30, 28, {4, 5, 6, 7}},
                          {"icons/star", 2, 20, 8, 8, {}}});
  std::string error;
  const auto back = AtlasAsset::Parse(atlas.ToJson(), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->textureName(), "game.png");
  EXPECT_EQ(back->width(), 64);
  EXPECT_EQ(back->height(), 32);
  EXPECT_EQ(back->entries(), atlas.entries());
  ASSERT_NE(back->Find("panel"), nullptr);
  EXPECT_EQ(back->Find("panel")->border, engine::Vector4(4, 5, 6, 7));
  // "pane" is the beginning of "panel", so this shows that names must match in full.
  EXPECT_EQ(back->Find("pane"), nullptr);
  EXPECT_EQ(back->ToJson(), atlas.ToJson());
}

TEST(AtlasAssetTest, BadDocumentsAreRefused) {
  // The default head describes a valid image of 32x16, so a case that passes only sprites fails
  // because of the sprite and nothing else.
  const auto doc = [](const std::string& sprites, const std::string& head =
                                                      R"("texture": "a.png", "width": 32, "height": 16)") {
    return "{" + head + ", \"sprites\": [" + sprites + "]}";
  };
  // Worked sums: "outside" ends at 20 + 16 = 36, beyond the width of 32, and in "wide border" the
  // opposite borders 5 and 4 add up to 9 in a rectangle of 8. A rectangle without width is refused
  // even though it lies inside the image.
  const struct {
    const char* what;
    std::string json;
    const char* error;
  } cases[] = {
      {"not JSON", "[1", "a JSON object"},
      {"no texture", R"({"width": 2, "height": 2, "sprites": []})", "\"texture\""},
      {"texture in a folder", doc("", R"("texture": "../a.png", "width": 32, "height": 16)"),
       "\"texture\""},
      {"zero width", doc("", R"("texture": "a.png", "width": 0, "height": 16)"), "\"width\""},
      {"huge", doc("", R"("texture": "a.png", "width": 99999, "height": 16)"), "\"width\""},
      {"no sprites", R"({"texture": "a.png", "width": 2, "height": 2})", "\"sprites\""},
      {"nameless", doc(R"({"x": 0, "y": 0, "w": 2, "h": 2})"), "\"name\""},
      {"outside", doc(R"({"name": "a", "x": 20, "y": 0, "w": 16, "h": 2})"),
       "inside the 32x16 image"},
      {"negative", doc(R"({"name": "a", "x": -1, "y": 0, "w": 2, "h": 2})"), "inside"},
      {"empty rect", doc(R"({"name": "a", "x": 0, "y": 0, "w": 0, "h": 2})"), "inside"},
      {"wide border", doc(R"({"name": "a", "x": 0, "y": 0, "w": 8, "h": 8, "border": [5, 0, 4, 0]})"),
       "\"border\""},
      {"short border", doc(R"({"name": "a", "x": 0, "y": 0, "w": 8, "h": 8, "border": [1, 1]})"),
       "\"border\""},
      {"twice", doc(R"({"name": "a", "x": 0, "y": 0, "w": 2, "h": 2}, {"name": "a", "x": 4, "y": 0, "w": 2, "h": 2})"),
       "given twice"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(AtlasAsset::Parse(c.json, error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

TEST(AtlasAssetTest, SpritesCoverTheirRectanglesOfTheAttachedImage) {
  AtlasAsset atlas("a.png", 4, 2, {{"left", 0, 0, 1, 2, {}}, {"top", 2, 0, 2, 1, {}}});
  EXPECT_EQ(atlas.GetSprite("left"), nullptr);  // no image yet
  // Rows from the top: row 0 red, row 1 blue.
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      pixels.insert(pixels.end(), {std::uint8_t(y == 0 ? 255 : 0), 0,
                                   std::uint8_t(y == 1 ? 255 : 0), 255});
  std::string error;
  // The image must have exactly the size the atlas declares. A refused image leaves the atlas able
  // to take the right one afterwards.
  EXPECT_FALSE(atlas.AttachTexture(engine::TextureAsset(2, 2, std::vector<std::uint8_t>(16)), error));
  EXPECT_NE(error.find("is 2x2"), std::string::npos) << error;
  ASSERT_TRUE(atlas.AttachTexture(engine::TextureAsset(4, 2, pixels), error)) << error;
  const auto top = atlas.GetSprite("top");
  ASSERT_TRUE(top);
  EXPECT_EQ(top, atlas.GetSprite("top"));  // made once
  // A texture's rows run from the bottom: the image's top row is y = 1.
  EXPECT_EQ(top->rect(), engine::Rect(2, 1, 2, 1));
  // Red is the image's top row, so this confirms that the pixels and the rectangle count rows the
  // same way.
  EXPECT_EQ(top->texture()->GetPixel(2, 1).r, 1.0f);
  EXPECT_EQ(atlas.GetSprite("left")->rect(), engine::Rect(0, 0, 1, 2));
  EXPECT_EQ(atlas.GetSprite("right"), nullptr);
}

}  // namespace
