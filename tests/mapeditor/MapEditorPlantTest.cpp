/*
 * Drives the editor's plant brush against a running editor and checks the figures it keeps in
 * mPlants, a map keyed by the name of the block a figure stands on. Tests first give a block an
 * ID, since a figure needs a filled block, then brush an item and run frames, because figures and
 * their pictures arrive some frames later. The same brush call sets items or boxes depending on
 * plantShowType. The last test starts its editor itself, as it needs its own item table in place
 * beforehand.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "LogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "mapeditor/MapEditorPlant.h"
#include "services/CommonUserData.h"
#include "uikit/UILabel.h"

namespace mapeditortest {
namespace {

using mapeditor::BlockState;
using mapeditor::MapEditor;
using mapeditor::MapEditorBlock;
using mapeditor::MapEditorPlant;

class MapEditorPlantTest : public EditorFixture {
 protected:
  void SetUp() override { editor_ = &StartEditor(); }
  MapEditor& editor() { return *editor_; }
  std::string Key(int row, int column) {
    return editor().FindBlock(row, column)->gameObject().name();
  }
  MapEditorPlant* PlantAt(const std::string& key) {
    const auto it = editor().mPlants.find(key);
    // Null covers two cases: no entry under this key, and an entry whose reference is empty.
    return it == editor().mPlants.end() ? nullptr : it->second.get();
  }
  // Places through the brush and runs the frames until the figure has started and drawn.
  MapEditorPlant* Place(const std::string& key, int plantID) {
    // Works as an item placement only while plantShowType is not 2; in that mode the same call
    // would set a box and the wait below would not bring a figure.
    editor().BrushPlant(key, plantID);
    FramesUntil([&] { return PlantAt(key) != nullptr; });
    Frames(3);
    return PlantAt(key);
  }
  static engine::SpriteRenderer* SpriteView(MapEditorPlant& plant) {
    engine::Transform* t = plant.transform().Find("Animation/Animation/Main/sprite");
    return t != nullptr ? t->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
  }
  MapEditor* editor_ = nullptr;
};

TEST_F(MapEditorPlantTest, PlantsStandOnlyOnFilledBlocksThatAreNotFilling) {
  const std::string empty = Key(0, 0);
  const std::string filling = Key(0, 1);
  const std::string filled = Key(0, 2);
  // This block gets an ID as well, so its Filling state is the only thing that can refuse the
  // figure.
  editor().BrushBlockID(filling, 301);
  editor().BrushBlockState(filling, BlockState::Filling);
  editor().BrushBlockID(filled, 301);
  editor().BrushPlant(empty, 110001);
  editor().BrushPlant(filling, 110001);
  // Placement takes frames, so an empty map right after the brush would prove nothing.
  Frames(3);
  EXPECT_TRUE(editor().mPlants.empty());

  MapEditorPlant* plant = Place(filled, 110002);
  ASSERT_NE(plant, nullptr);
  EXPECT_EQ(plant->gameObject().name(), filled);
  EXPECT_EQ(plant->plantID, 110002);
  EXPECT_EQ(plant->boxID, 0);
  // Volume 2|1: the wide figure template; its colliders are off so taps reach the block.
  auto* collider = plant->gameObject().GetComponent<engine::BoxCollider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_FLOAT_EQ(collider->size().x, 4);
  EXPECT_FALSE(collider->enabled());
  EXPECT_EQ(plant->gameObject().GetComponent<services::CommonUserData>()->strValue, filled);
  const engine::Vector3 place = plant->transform().localPosition();
  // Depth follows height: a figure at y = 3 would lie at z = 0.3.
  EXPECT_FLOAT_EQ(place.z, place.y / 10);
  // A picture taller than 184 pixels lifts the sprite view.
  engine::SpriteRenderer* view = SpriteView(*plant);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->sprite);
  EXPECT_FLOAT_EQ(view->sprite->rect().height, 200);
  EXPECT_FLOAT_EQ(view->transform().localPosition().y, 0.5f);

  // Another item replaces the figure; the clearing form removes it.
  const engine::Ref<MapEditorPlant> first(plant);
  MapEditorPlant* other = Place(filled, 110001);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, plant);
  EXPECT_FALSE(first);
  // The picture of 110001 is 30 high, below the limit of 184, so its view stays at 0.
  EXPECT_FLOAT_EQ(SpriteView(*other)->transform().localPosition().y, 0);
  const engine::Ref<MapEditorPlant> second(other);
  editor().BrushPlant(filled, 0);
  EXPECT_TRUE(editor().mPlants.empty());
  EXPECT_FALSE(second);
}

TEST_F(MapEditorPlantTest, TheBoxBrushSetsBoxesOnlyOnFigures) {
  const std::string a = Key(3, 3);
  const std::string b = Key(3, 4);
  editor().BrushBlockID(a, 301);
  editor().BrushBlockID(b, 301);
  MapEditorPlant* plant = Place(a, 110001);
  ASSERT_NE(plant, nullptr);
  engine::Transform* box = plant->transform().Find("plant_3dUI/obj_box");
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->gameObject().activeSelf());
  editor().plantShowType = 2;
  // Block b is filled but has no figure, so the missing figure alone makes the box brush do
  // nothing.
  editor().BrushPlant(b, 139001);
  Frames(2);
  EXPECT_EQ(PlantAt(b), nullptr);
  editor().BrushPlant(a, 139001);
  // No frame runs between the brush and these checks: box changes must take effect within the
  // call.
  EXPECT_EQ(plant->boxID, 139001);
  EXPECT_TRUE(box->gameObject().activeSelf());
  EXPECT_EQ(box->Find("label")->gameObject().GetComponent<uikit::UILabel>()->text, "139001");
  // The clearing form takes the box away and keeps the figure.
  editor().BrushPlant(a, 0);
  EXPECT_EQ(PlantAt(a), plant);
  EXPECT_EQ(plant->boxID, 0);
  EXPECT_FALSE(box->gameObject().activeSelf());
}

TEST_F(MapEditorPlantTest, EmptyingTheBlockRemovesItsFigure) {
  const std::string key = Key(1, 1);
  editor().BrushBlockID(key, 301);
  const engine::Ref<MapEditorPlant> plant(Place(key, 110001));
  ASSERT_TRUE(plant);
  editor().BrushBlockID(key, 0);
  // Checked without running a frame, so the figure has to go within the brush call that empties
  // its block.
  EXPECT_TRUE(editor().mPlants.empty());
  EXPECT_FALSE(plant);
}

TEST_F(MapEditorPlantTest, AChestShowsItsDropsInTurnEveryFiveSeconds) {
  const std::string key = Key(2, 2);
  editor().BrushBlockID(key, 301);
  MapEditorPlant* chest = Place(key, 140001);
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->plants, (std::vector<int>{110001, 110002, 120011}));
  // The bubble's sprite view shows them; its collider objects are hidden.
  engine::Transform* bubble = chest->transform().Find("plant_box");
  ASSERT_NE(bubble, nullptr);
  EXPECT_FALSE(bubble->Find("hit")->gameObject().activeSelf());
  engine::SpriteRenderer* view = bubble->Find("Animation/Animation/Main/sprite")
                                     ->gameObject()
                                     .GetComponent<engine::SpriteRenderer>();
  // Gives 0 until a sprite is set, which lets the wait below end on the first picture.
  const auto height = [view] { return view->sprite ? view->sprite->rect().height : 0.0f; };
  FramesUntil([&] { return height() > 0; });
  // The index is already one past the drop on show: 1 while plants[0], item 110001 with height 30,
  // is visible.
  EXPECT_EQ(chest->index, 1);
  EXPECT_FLOAT_EQ(height(), 30);
  // One long frame makes the next turn due; the two after it let the new picture appear before the
  // checks.
  Frame(5.0);
  Frames(2);
  EXPECT_EQ(chest->index, 2);
  EXPECT_FLOAT_EQ(height(), 200);
  Frame(5.0);
  Frames(2);
  // The third drop, 120011, has a picture 30 high like the first, so the index is what tells them
  // apart.
  EXPECT_EQ(chest->index, 3);
  Frame(5.0);
  Frames(2);
  // After the last drop the turn wraps to plants[0], leaving the index at 1 again.
  EXPECT_EQ(chest->index, 1);
  EXPECT_FLOAT_EQ(height(), 30);
}

TEST_F(MapEditorPlantTest, AnItemTheTableLacksStandsInAsItem120011) {
  const std::string key = Key(4, 4);
  editor().BrushBlockID(key, 301);
  MapEditorPlant* plant = Place(key, 777777);
  ASSERT_NE(plant, nullptr);
  // The figure keeps the ID it was given; only its picture comes from item 120011.
  EXPECT_EQ(plant->plantID, 777777);
  FramesUntil([&] { return static_cast<bool>(SpriteView(*plant)->sprite); });
  EXPECT_FLOAT_EQ(SpriteView(*plant)->sprite->rect().height, 30);
}

// Has no SetUp that starts the editor, so a test can write its table first.
class MapEditorPlantArtTest : public EditorFixture {};

TEST_F(MapEditorPlantArtTest, MissingTemplatesAndTexturesAreLoggedAndPlaceNothing) {
  // Item 1 has a volume whose template, plant_3x3, does not exist; item 2 lacks only its texture.
  // Each thus fails at a different load.
  WriteTable(
      "12_item.CSV", "ID,Type,Volume,ResPath",
      {"1,1,3|3,Assets/Arts/models/map/items/a.png", "2,1,1|1,Assets/Arts/models/map/none.png"});
  MapEditor& editor = StartEditor();
  testsupport::LogCapture log;
  editor.CreatePlant(1, 0, 0, 0);
  editor.CreatePlant(2, 1, 1, 0);
  FramesUntil([&] { return log.Errors().size() >= 2; });
  EXPECT_TRUE(log.Contains("资源加载失败: Assets/Arts/models/map/Plant/plant_3x3"));
  EXPECT_TRUE(log.Contains("资源加载失败: Assets/Arts/models/map/none.png"));
  // A missing texture costs only the picture: item 2 keeps its entry, while item 1 has no template
  // to build a figure from.
  EXPECT_EQ(editor.mPlants.size(), 1u);
}

}  // namespace
}  // namespace mapeditortest
