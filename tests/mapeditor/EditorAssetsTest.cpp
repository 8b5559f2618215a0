/*
 * Exercises asset loading by project path, the switch that limits it to development runs, and two
 * start-up modes of the map editor. EditorFixture gives each test a fresh copy of the editor
 * project, so pictures and texts can be added without touching the sources. The path tests need no
 * packs, as lookups go to the project's client folder; the two editor tests build the packs first
 * and then run frames until start-up has got far enough.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "engine/render/Sprite.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/resources/TextureAsset.h"
#include "mapeditor/EditorAssets.h"
#include "mapeditor/MapEditorStones.h"
#include "mapeditor/MapGestureHandler.h"

namespace mapeditortest {
namespace {

using mapeditor::EditorAssets;
using mapeditor::MapEditor;

class EditorAssetsTest : public EditorFixture {};

TEST_F(EditorAssetsTest, ProjectPathsReadTheClientFolderTryingTheExtensions) {
  WritePicture(project_ / "client/Assets/Arts/pic.png", 6, 4, {10, 20, 30, 255});
  WriteText(project_ / "secret.txt", "outside");
  const auto frame = MapEditor::GetEditorAssets(engine(), "Assets/Arts/models/map/block_frame");
  // The path has no extension, so a template coming back shows that the loader tried one that
  // fits.
  EXPECT_TRUE(std::dynamic_pointer_cast<engine::TemplateAsset>(frame));
  const auto picture = std::dynamic_pointer_cast<engine::TextureAsset>(
      EditorAssets::Get(engine(), "Assets/Arts/pic"));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 6);
  // Compares pointers: the second request must return the object already loaded, not an equal
  // copy.
  EXPECT_EQ(EditorAssets::Get(engine(), "Assets/Arts/pic.png"),
            EditorAssets::Get(engine(), "Assets/Arts/pic.png"));
  const auto sprite = EditorAssets::GetSprite(engine(), "Assets/Arts/pic.png");
  ASSERT_TRUE(sprite);
  // 6 pixels make 0.06 units, so 100 pixels to a unit, while the pivot stays in pixels: 3 is the
  // middle of 6.
  EXPECT_FLOAT_EQ(sprite->size().x, 0.06f);
  EXPECT_FLOAT_EQ(sprite->pivot().x, 3);
  EXPECT_EQ(EditorAssets::GetSprite(engine(), "Assets/Arts/pic.png"), sprite);
  // Counted from the client folder, the three steps up in the fifth path land on the secret.txt
  // written above, so a missing file can't explain the null there.
  for (const char* path : {"Assets/none", "Assets/../secret.txt", "/etc/hostname", "secret.txt",
                           "Assets/Arts/../../../secret.txt", ""}) {
    EXPECT_FALSE(EditorAssets::Get(engine(), path)) << path;
    EXPECT_FALSE(EditorAssets::GetSprite(engine(), path)) << path;
  }
  // A file added later is found then.
  EXPECT_FALSE(EditorAssets::Get(engine(), "Assets/Arts/late.png"));
  WritePicture(project_ / "client/Assets/Arts/late.png", 2, 2, {1, 2, 3, 255});
  EXPECT_TRUE(EditorAssets::Get(engine(), "Assets/Arts/late.png"));
}

TEST_F(EditorAssetsTest, NothingOutsideDevelopmentRuns) {
  // The same path loads in the test above; the fixture's constructor turns the flag on again for
  // the next test.
  VelGlobal::IsDebug = false;
  EXPECT_FALSE(EditorAssets::Get(engine(), "Assets/Arts/models/map/block_frame"));
}

TEST_F(EditorAssetsTest, TheStoneModeOpensTheArtViewOverTheMainMap) {
  auto object = engine::GameObject::Create(engine(), "MapEditor");
  BuildContent();
  auto& editor = object->AddComponent<MapEditor>();
  // Set before the first frame runs, so that start-up already finds the mode.
  editor.IsMapStoneMode = true;
  ASSERT_TRUE(FramesUntil([&] { return mapeditor::MapEditorBlock::isMapTest; }));
  Frame();
  engine::GameObject* art = nullptr;
  for (const auto& root : engine().scenes().survivingScene().roots())
    if (root->name() == "ART_TEST") art = root.get();
  ASSERT_NE(art, nullptr);
  auto* stones = art->GetComponent<mapeditor::MapEditorStones>();
  ASSERT_NE(stones, nullptr);
  ASSERT_TRUE(stones->m_GoArtBackground);
  ASSERT_TRUE(stones->m_GoText);
  EXPECT_EQ(stones->m_GoText->name(), "TEXT");
  EXPECT_EQ(stones->m_GoText->transform().parent(), &art->transform());
  EXPECT_FLOAT_EQ(stones->m_GoText->transform().localPosition().z, 4);
  EXPECT_FALSE(editor.objLineRoot->activeSelf());
  EXPECT_FALSE(editor.objPlantRoot->activeSelf());
}

TEST_F(EditorAssetsTest, TheNewEditorSwitchesItsGestureRoutingOff) {
  auto object = engine::GameObject::Create(engine(), "MapEditor");
  BuildContent();
  auto& handler = object->AddComponent<mapeditor::MapGestureHandler>();
  auto& editor = object->AddComponent<MapEditor>();
  editor.IsNewEditor = true;
  // The fixture's stage 200001 has size 10, so a full grid is 10 x 10 = 100 blocks.
  ASSERT_TRUE(FramesUntil([&] { return editor.mBlocks.size() == 100u; }));
  Frames(2);
  EXPECT_FALSE(handler.enabled());
}

}  // namespace
}  // namespace mapeditortest
