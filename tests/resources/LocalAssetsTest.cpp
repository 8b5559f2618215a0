// Runs without packs (Local mode, the realtime simulation): the facade reads assets from the
// project's folders as the pack map places them.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "PackFixture.h"
#include "engine/render/PngFile.h"
#include "engine/resources/AtlasAsset.h"
#include "engine/resources/SpriteAsset.h"
#include "engine/resources/TextAsset.h"
#include "resources/ResourcesManager.h"

namespace resourcestest {
namespace {

using host::ResourceMode;
using Op = std::shared_ptr<resources::AssetBundleLoadAssetOperation>;

// The callback writes to called and op of the test itself, so a test follows one load at a time
// and runs the frames before it starts another. No packs are built here; the assets come from
// project_.
class LocalAssetsTest : public PackFixture {
 protected:
  LocalAssetsTest() {
    // The data path is the Assets folder under client, the place that asset paths beginning with
    // "Assets/" refer to.
    engine().application().SetDataPath((project_ / "client" / "Assets").string());
    resources::ResourcesManager::m_LoadResourcesMode = ResourceMode::Local;
  }

  // Starts a load; the operation lands in `op` when called back.
  void Load(const std::string& pack, const std::string& asset, const std::string& type = "") {
    // Cleared before the load starts, so that a refused load cannot be mistaken for the success of
    // the one before it.
    called = false;
    op.reset();
    Facade().StartTask(Facade().AsyncLoadResource(
        pack, asset,
        [this](const Op& done) {
          called = true;
          op = done;
        },
        false, type));
  }
  std::string LoadedText(const std::string& pack, const std::string& asset) {
    Load(pack, asset);
    // One frame is enough for a load that succeeds, as the first test shows; the second leaves a
    // margin. "not called" sets a refused load apart from one that called back without a text,
    // which gives "none".
    Frames(2);
    if (!called) return "not called";
    auto text = op->GetAsset<engine::TextAsset>();
    return text ? std::string(text->text()) : "none";
  }

  bool called = false;
  Op op;
};

TEST_F(LocalAssetsTest, AssetsComeFromThePacksFoldersInTheNextFrame) {
  const auto asset = "Assets/Arts/ui/common/a.txt";
  Load("ui/common", asset);
  EXPECT_FALSE(called);  // not inside the call: a later frame, as from a pack
  Frame();
  ASSERT_TRUE(called);
  EXPECT_EQ(op->GetAsset<engine::TextAsset>()->text(), "common");
  EXPECT_EQ(op->GetAsset<engine::TextAsset>()->name(), "a");
  EXPECT_TRUE(Facade().IsCached(asset));

  // The active variant's folder, or the variant named; the data pack's folder.
  EXPECT_EQ(LoadedText("chars", "Assets/Arts/chars/c.txt"), "hd");
  // Both loads use the same asset path, and the cache is asked by path alone. Without clearing it
  // the second load could be answered with the hd text.
  Facade().UnloadAllAsset();
  EXPECT_EQ(LoadedText("chars.sd", "Assets/Arts/chars/c.txt"), "sd");
  EXPECT_NE(LoadedText("ab_data", "Assets/Data/1_items.CSV").find("1,sword"), std::string::npos);

  // A texture as a sprite over the whole image.
  Load("ui/main", "Assets/Arts/ui/main/red.png", "Sprite");
  Frame();
  ASSERT_TRUE(called);
  const auto sprite = op->GetAsset<engine::SpriteAsset>();
  ASSERT_TRUE(sprite);
  EXPECT_GT(sprite->rect().width, 0);
}

TEST_F(LocalAssetsTest, AssetsTheProjectLacksAreRefusedAsWithoutPacks) {
  struct Case {
    const char* pack;
    const char* asset;
  };
  // The paths with ".." and "//" would lead to files that exist if the file system resolved them.
  // They are refused for their spelling, since an asset has to be named just as the pack lists it.
  const Case cases[] = {
      {"ui/main", "Assets/Arts/ui/common/a.txt"},          // another pack's
      {"nope", "Assets/Arts/ui/common/a.txt"},             // no such pack
      {"ui/common", "Assets/Arts/ui/common/missing.txt"},  // no such file
      {"ui/common", "Assets/Arts/ui/common/../main/b.txt"},
      {"ui/common", "Assets/Arts/ui/common//a.txt"},
      {"ab_data", "/etc/passwd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asset);
    testsupport::LogCapture log;
    Load(c.pack, c.asset);
    Frames(2);
    EXPECT_FALSE(called);
    // One line and no callback: an asset that the pack map does not place is refused without a
    // separate reason. Files that are found but do not load log two lines, as the next test shows.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{std::string("资源路径有误 ") + c.pack + " " +
                                                     c.asset + " " + kNoSuchAsset});
  }
}

TEST_F(LocalAssetsTest, FilesThatDoNotLoadOrLeaveTheProjectAreLoggedAndRefused) {
  WriteText(root_ / "secret.txt", "outside");
  fs::create_symlink(root_ / "secret.txt", project_ / "client/Assets/Arts/ui/common/secret.txt");
  WriteText(project_ / "client/Assets/Arts/ui/main/bad.png", "not an image");
  // The reason is more than the expected text: the loop asks for a sprite when it is "not an
  // image", which makes a good text file fail as a picture.
  const struct {
    const char* pack;
    const char* asset;
    const char* reason;
  } cases[] = {
      {"ui/common", "Assets/Arts/ui/common/secret.txt", "leads out of the project"},
      {"ui/main", "Assets/Arts/ui/main/bad.png", "Assets/Arts/ui/main/bad.png of pack ui/main"},
      {"ui/main", "Assets/Arts/ui/main/b.txt", "not an image"},  // asked for as a sprite
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asset);
    testsupport::LogCapture log;
    Load(c.pack, c.asset, std::string(c.reason) == "not an image" ? "Sprite" : "");
    Frames(2);
    EXPECT_FALSE(called);
    // The cause comes first and the general refusal with the path second; both the number and the
    // order are checked.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find(c.reason), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(log.Errors()[1].rfind("资源路径有误 ", 0), 0u);
  }
}

TEST_F(LocalAssetsTest, AnAtlasIsMadeFromItsFolderOfImages) {
  // An entry is named by its path under the atlas folder without the extension, so these two
  // become "tile" and "icons/star". The border is looked up by the same name.
  WriteBytes(project_ / "client/Sprites/game/tile.png", Png(8, 8, {255, 0, 0, 255}));
  WriteBytes(project_ / "client/Sprites/game/icons/star.png", Png(5, 5, {0, 0, 255, 255}));
  WriteText(project_ / "packs.json", R"({"packs": [{"name": "ui/game", "atlases": [
      {"folder": "Sprites/game", "as": "Assets/Arts/ui/game", "borders": {"tile": [1, 2, 3, 2]}}]}]})");
  // In the realtime simulation too: assets come from outside the pack manager there.
  resources::ResourcesManager::m_LoadResourcesMode = ResourceMode::LocalSimulate;
  // In this mode the pack manager hands out no operations, so whatever arrives has to come from
  // the project's folders.
  resources::ResourcesManager::m_RealtimeResources = true;
  Load("ui/game", "Assets/Arts/ui/game.atlas.json");
  Frame();
  ASSERT_TRUE(called);
  const auto atlas = op->GetAsset<engine::AtlasAsset>();
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->name(), "game");
  ASSERT_EQ(atlas->entries().size(), 2u);
  EXPECT_EQ(atlas->Find("tile")->border, engine::Vector4(1, 2, 3, 2));
  const auto star = atlas->GetSprite("icons/star");
  ASSERT_TRUE(star);
  const engine::Rect r = star->rect();
  // The star is 5 pixels square, so an offset of 2 both ways hits its centre and stays clear of
  // whatever lies next to it in the atlas.
  const engine::Color c = star->texture()->GetPixel(int(r.x + 2), int(r.y + 2));
  EXPECT_NEAR(c.b, 1, 0.01);
  EXPECT_NEAR(c.r, 0, 0.01);

  // The atlas's image on its own.
  Load("ui/game", "Assets/Arts/ui/game.png", "Sprite");
  Frame();
  ASSERT_TRUE(called);
  ASSERT_TRUE(op->GetAsset<engine::SpriteAsset>());
  // The atlas image loaded by its own name gives a sprite over the whole page, not over one entry.
  EXPECT_EQ(op->GetAsset<engine::SpriteAsset>()->rect().width, atlas->width());
}

TEST_F(LocalAssetsTest, WithoutAPackMapAnAssetIsTheFileOfItsName) {
  fs::remove(project_ / "packs.json");
  // No pack is called "any": without a map the pack name is not checked and the asset path alone
  // finds the file.
  EXPECT_EQ(LoadedText("any", "Assets/Arts/ui/main/b.txt"), "main");
}

TEST_F(LocalAssetsTest, APackMapThatDoesNotReadIsLogged) {
  // Valid JSON of the wrong shape, so the refusal comes from reading the map and not from parsing
  // it.
  WriteText(project_ / "packs.json", "{\"packs\": 3}");
  testsupport::LogCapture log;
  Load("ui/main", "Assets/Arts/ui/main/b.txt");
  Frames(2);
  EXPECT_FALSE(called);
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_NE(log.Errors()[0].find("packs.json"), std::string::npos) << log.Errors()[0];
}

TEST_F(LocalAssetsTest, APackMapLinkedOutOfTheProjectIsNotRead) {
  const fs::path outside = root_ / "outside.json";
  // The file outside is a copy of the working map, which leaves the link as the one thing that can
  // cause the refusal.
  fs::copy_file(project_ / "packs.json", outside);
  fs::remove(project_ / "packs.json");
  fs::create_symlink(outside, project_ / "packs.json");
  testsupport::LogCapture log;
  Load("ui/main", "Assets/Arts/ui/main/b.txt");
  Frames(2);
  EXPECT_FALSE(called);
  EXPECT_TRUE(log.Contains((project_ / "packs.json").string() +
                           " leads out of the project, to " + outside.string()));
}

}  // namespace
}  // namespace resourcestest
