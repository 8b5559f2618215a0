/*
 * Builds sprite atlases from a folder of images into packs and loads them back. The fixture writes
 * the images and the pack map before each test; a test may then replace the map, which the next
 * Build reads, so sources and map must be in place before that call. A good build is checked by
 * opening the pack and looking at names, borders and pixels, a bad one by the error text of its
 * result.
 */
#include <gtest/gtest.h>

#include "PackFixture.h"
#include "engine/render/PngFile.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/AtlasAsset.h"
#include "engine/resources/PackFile.h"

namespace resourcestest {
namespace {

// A pack map asking for an atlas of client/Sprites/game: three images, a sliced one among them,
// and a file that is no image.
class AtlasBuildTest : public PackFixture {
 protected:
  // No two images share a size or a colour, so a sprite cut from the wrong place fails the pixel
  // checks. The star alone is half transparent, and its subfolder becomes part of its sprite name,
  // icons/star.
  AtlasBuildTest() {
    WriteBytes(project_ / "client/Sprites/game/tile.png", Png(8, 8, {255, 0, 0, 255}));
    WriteBytes(project_ / "client/Sprites/game/panel.png", Png(20, 12, {0, 255, 0, 255}));
    WriteBytes(project_ / "client/Sprites/game/icons/star.png", Png(5, 5, {0, 0, 255, 128}));
    WriteText(project_ / "client/Sprites/game/notes.txt", "not an image");
    MapAtlas(R"({"panel": [4, 3, 5, 2]})");
  }
  // The borders are pasted in as raw JSON, so a test can pass malformed ones.
  void MapAtlas(const std::string& borders) {
    WriteText(project_ / "packs.json", R"({"packs": [{"name": "ui/game", "atlases": [
        {"folder": "Sprites/game", "as": "Assets/Arts/ui/game", "borders": )" + borders + "}]}]}");
  }
  std::shared_ptr<engine::AssetBundle> OpenPack(const fs::path& file) {
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(engine::PackFile::Read(file.string(), Key(), bytes, error)) << error;
    return engine::AssetBundle::LoadFromMemory(std::move(bytes), file.string(), error);
  }
};

TEST_F(AtlasBuildTest, BuildsTheImageAndItsAtlasIntoThePack) {
  const auto result = Build(out_);
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_EQ(result.skipped.size(), 2u);  // Lua/readme.md and notes.txt
  EXPECT_NE(result.skipped[1].find("notes.txt: not a PNG image for the atlas"), std::string::npos);
  const auto pack = OpenPack(out_ / "ui/game");
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->GetAllAssetNames(),
            (std::vector<std::string>{"Assets/Arts/ui/game.png", "Assets/Arts/ui/game.atlas.json"}));
  const auto atlas =
      std::dynamic_pointer_cast<engine::AtlasAsset>(pack->LoadAsset("Assets/Arts/ui/game.atlas.json"));
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->name(), "game");
  EXPECT_EQ(atlas->textureName(), "game.png");
  ASSERT_EQ(atlas->entries().size(), 3u);
  ASSERT_TRUE(atlas->Find("panel"));
  EXPECT_EQ(atlas->Find("panel")->border, engine::Vector4(4, 3, 5, 2));
  EXPECT_EQ(atlas->Find("tile")->border, engine::Vector4());
  // Each sprite shows its own image, edge to edge: the colour at its corners and centre.
  const struct {
    const char* name;
    engine::Color color;
  } expected[] = {{"tile", {1, 0, 0, 1}}, {"panel", {0, 1, 0, 1}},
                  {"icons/star", {0, 0, 1, 128 / 255.0f}}};
  // The images hold bytes and GetPixel gives fractions: an alpha of 128 comes back as about 0.502.
  // The tolerance of 0.01 is a little over two byte steps of 1/255.
  for (const auto& e : expected) {
    const auto sprite = atlas->GetSprite(e.name);
    ASSERT_TRUE(sprite) << e.name;
    const engine::Rect r = sprite->rect();
    const auto& texture = *sprite->texture();
    // xMax and yMax are one past the last pixel, hence the minus one: for the 8 pixel wide tile
    // the columns are x, x + 7 and x + 4.
    for (const auto [x, y] : {std::pair{r.x, r.y}, {r.xMax() - 1, r.yMax() - 1},
                               {r.x + r.width / 2, r.y + r.height / 2}}) {
      const engine::Color c = texture.GetPixel(int(x), int(y));
      EXPECT_NEAR(c.r, e.color.r, 0.01) << e.name;
      EXPECT_NEAR(c.g, e.color.g, 0.01) << e.name;
      EXPECT_NEAR(c.b, e.color.b, 0.01) << e.name;
      EXPECT_NEAR(c.a, e.color.a, 0.01) << e.name;
    }
    // Bilinear filtering at the rectangle's edge reads the repeated edge, not a neighbour.
    EXPECT_NEAR(sprite->SampleBilinear(0, 0).a, e.color.a, 0.01) << e.name;
  }
  // The same sources give the same bytes.
  const Bytes first = ReadBytes(out_ / "ui/game");
  ASSERT_TRUE(Build(out_).ok());
  EXPECT_EQ(ReadBytes(out_ / "ui/game"), first);
}

TEST_F(AtlasBuildTest, BadAtlasesStopTheBuild) {
  const struct {
    const char* what;
    std::string map;
    const char* error;
  } cases[] = {
      {"unknown sprite", R"({"tyle": [1, 1, 1, 1]})", "border for \"tyle\""},
      {"border too wide", R"({"tile": [5, 0, 4, 0]})", "\"border\""},
      {"border not numbers", R"({"tile": [1, 1, 1]})", "four whole pixels"},
  };
  // The tile is 8 pixels wide, so border numbers 5 and 4 on opposite sides ask for 9 and cannot
  // fit.
  for (const auto& c : cases) {
    MapAtlas(c.map);
    const auto result = Build(out_);
    EXPECT_FALSE(result.ok()) << c.what;
    EXPECT_NE(result.error.find(c.error), std::string::npos) << c.what << ": " << result.error;
  }
  // With no borders left to refuse, the error has to come from broken.png. Its extension makes it
  // part of the atlas, so it stops the build where notes.txt is only skipped.
  MapAtlas("{}");
  WriteText(project_ / "client/Sprites/game/broken.png", "not a PNG");
  auto result = Build(out_);
  EXPECT_NE(result.error.find("pack ui/game: atlas Assets/Arts/ui/game: broken: the image does "
                              "not decode"),
            std::string::npos)
      << result.error;
  fs::remove(project_ / "client/Sprites/game/broken.png");
  WriteText(project_ / "packs.json", R"({"packs": [{"name": "x", "atlases": [{"folder": "None", "as": "Assets/x"}]}]})");
  result = Build(out_);
  EXPECT_NE(result.error.find("atlas folder"), std::string::npos) << result.error;
  // None of the five refused builds above may have made the output folder.
  EXPECT_FALSE(fs::exists(out_));
}

TEST_F(AtlasBuildTest, AnAtlasWithoutItsImageDoesNotLoad) {
  // An atlas document alone in a pack: loading it names the missing image.
  WriteText(project_ / "client/Assets/Arts/lone/lone.atlas.json",
            R"({"texture": "lone.png", "width": 4, "height": 4, "sprites": []})");
  // This map replaces the one with the atlas, so the document is packed as an ordinary file and no
  // image is built for it.
  WriteText(project_ / "packs.json", R"({"packs": [{"name": "lone", "folders": ["Assets/Arts/lone"]}]})");
  ASSERT_TRUE(Build(out_).ok());
  // In place before the load, because the reason goes to the log and the caller gets only null.
  testsupport::LogCapture log;
  EXPECT_FALSE(OpenPack(out_ / "lone")->LoadAsset("Assets/Arts/lone/lone.atlas.json"));
  EXPECT_TRUE(log.Contains("its image Assets/Arts/lone/lone.png is not in the pack"));
}

}  // namespace
}  // namespace resourcestest
