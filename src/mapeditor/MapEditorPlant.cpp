/*
 * Draws the figure on a block by loading pictures asynchronously and setting them on a sprite
 * view. Start decides the path: a plain item goes straight to UpdatePlant, while a chest first
 * collects its drops, loads a bubble and then runs a task that sends one drop after another
 * through UpdatePlant. Both paths share the sprite reference, which the bubble replaces with its
 * own view. Each picture that arrives also refreshes the box label.
 */
#include "mapeditor/MapEditorPlant.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/resources/TextureAsset.h"
#include "engine/scene/GameObject.h"
#include "mapeditor/EditorAssets.h"
#include "mapeditor/MapEditor.h"
#include "mapeditor/MapEditorDataManger.h"
#include "mapeditor/NumberText.h"
#include "resources/ResourcesManager.h"
#include "uikit/UILabel.h"

namespace mapeditor {
namespace {

using engine::Log;

constexpr std::string_view kSpritePath = "Animation/Animation/Main/sprite";
constexpr std::string_view kBoxLabelTemplate = "Assets/Arts/models/map/plant_3dUI";
constexpr std::string_view kBubbleTemplate = "Assets/Arts/models/map/plant/plant_box";
// How long each drop of a chest is shown before the next one is asked for.
constexpr double kBubbleSeconds = 5;
// Texture height in pixels above which the picture is moved: 185 moves it, 184 does not.
constexpr int kTallTexture = 184;

// Held as an engine service, so the figures of one engine share the label template.
struct PlantTemplates {
  std::shared_ptr<engine::TemplateAsset> obj3DUICreator;
};

// Calls `visit` for the object and everything below it.
template <class Visit>
void ForEachPlantObject(engine::GameObject& object, const Visit& visit) {
  // The parent is visited before its children are listed, so the list reflects whatever the visit
  // changed.
  visit(object);
  const auto children = object.children();
  for (const auto& child : children) ForEachPlantObject(*child, visit);
}

// Splits at a separator, keeping empty parts.
std::vector<std::string> SplitPlantList(std::string_view text, char separator) {
  // The result has at least one part: "5||7" gives "5", "" and "7", and an empty text gives one
  // empty part. Callers have to cope with the empty ones.
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

engine::Ref<engine::SpriteRenderer> SpriteViewUnder(engine::GameObject& object) {
  // Gives an empty reference when the path or its renderer is missing, which is why the sprite is
  // tested before it is drawn on.
  engine::Transform* t = object.transform().Find(kSpritePath);
  return engine::Ref<engine::SpriteRenderer>(
      t != nullptr ? t->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr);
}

}  // namespace

void MapEditorPlant::Start() {
  // This sweep covers the objects present now; the bubble is added later and has its own sweep in
  // UpdateBubble.
  ForEachPlantObject(gameObject(), [](engine::GameObject& object) {
    for (const auto& component : object.components())
      if (auto* collider = dynamic_cast<engine::Collider*>(component.get()))
        collider->setEnabled(false);
  });
  sprite = SpriteViewUnder(gameObject());
  MapEditorDataManger& tables = MapEditorDataManger::GetInstance(engine());
  // An ID the table lacks gets the fallback item's row, so the type test below then judges that
  // item.
  const ConfigRow* item = tables.GetPlantInfo(plantID);
  if (item == nullptr || item->GetInt("Type") != MapEditorDataManger::kChestType) {
    UpdatePlant(plantID);
    return;
  }
  plants.clear();
  index = 0;
  // Two steps lead from a chest to its items: Must_Drop names drop lists, and each list's Drops
  // names items. With Must_Drop "7|9", list 7 holding "101|102" and no list 9, plants becomes 101,
  // 102. An item named by two lists is kept twice and so is shown twice per round.
  for (const std::string& dropID : SplitPlantList(item->Get("Must_Drop"), '|')) {
    const ConfigRow* list = tables.GetChestDropInfo(NumberText::IntOrZero(dropID));
    if (list == nullptr) continue;
    for (const std::string& itemID : SplitPlantList(list->Get("Drops"), '|')) {
      const int id = NumberText::IntOrZero(itemID);
      if (id > 0) plants.push_back(id);
    }
  }
  // The drops must be complete by now, since the bubble's task reads them as soon as it runs.
  UpdateBubble();
}

void MapEditorPlant::UpdatePlant(int id) {
  const ConfigRow* item = MapEditorDataManger::GetInstance(engine()).GetPlantInfo(id);
  if (item == nullptr) return;
  const std::string path(item->Get("ResPath"));
  auto& facade = resources::ResourcesManager::GetInstance(engine());
  // The callback runs when the load is done, and the figure may be gone by then, so it goes
  // through a reference it can test instead of a bare this.
  engine::Ref<MapEditorPlant> self(this);
  facade.StartTask(facade.AsyncLoadResource(
      std::string(MapEditor::kMapPack), path,
      [self, path](const std::shared_ptr<resources::AssetBundleLoadAssetOperation>& op) {
        const auto texture = op->GetAsset<engine::TextureAsset>();
        if (!texture) {
          Log::Error("资源加载失败: " + path);
          return;
        }
        if (!self || !self->sprite) return;
        engine::SpriteRenderer& view = *self->sprite.get();
        // The sprite covers the whole texture, with its pivot in the middle.
        view.sprite =
            engine::Sprite::Create(texture->texture(),
                                   engine::Rect(0, 0, static_cast<float>(texture->width()),
                                                static_cast<float>(texture->height())),
                                   {0.5f, 0.5f});
        if (texture->height() > kTallTexture) {
          engine::Vector3 local = view.transform().localPosition();
          local.y = 0.5f;
          view.transform().setLocalPosition(local);
        }
        view.setEnabled(true);
        // The label comes after the picture, so a figure whose picture fails to load gets no label
        // from here.
        self->UpdateUI3D();
      },
      false, ""));
}

void MapEditorPlant::UpdateBubble() {
  auto& facade = resources::ResourcesManager::GetInstance(engine());
  engine::Ref<MapEditorPlant> self(this);
  const std::string path(kBubbleTemplate);
  facade.StartTask(facade.AsyncLoadResource(
      std::string(MapEditor::kMapPack), path + ".prefab.json",
      [self, path](const std::shared_ptr<resources::AssetBundleLoadAssetOperation>& op) {
        const auto bubble = op->GetAsset<engine::TemplateAsset>();
        if (!bubble) {
          Log::Error("资源加载失败: " + path);
          return;
        }
        if (!self) return;
        auto copy = bubble->Instantiate(self->engine(), &self->gameObject());
        if (!copy) return;
        copy->transform().setLocalPosition({0, 0, 0});
        copy->transform().setLocalScale({1, 1, 1});
        // From here on pictures land on the bubble's view instead of the one Start found. This has
        // to come before the task starts, as its first step already asks for a picture.
        self->sprite = SpriteViewUnder(*copy);
        // Here the whole object that carries a collider is switched off, along with anything it
        // draws, whereas Start disables just the collider.
        ForEachPlantObject(*copy, [](engine::GameObject& object) {
          if (object.GetComponent<engine::Collider>() != nullptr) object.SetActive(false);
        });
        self->StartTask(self->CycleBubble());
      },
      false, ""));
}

// Shows the first drop at once and the next after each wait. The loop has no end of its own.
engine::Task MapEditorPlant::CycleBubble() {
  while (true) {
    LoopPlayPlant();
    co_await engine::WaitSeconds(kBubbleSeconds);
  }
}

void MapEditorPlant::LoopPlayPlant() {
  // A chest whose drop lists hold no item has nothing to show.
  if (plants.empty()) return;
  // The index is wrapped before use: with three drops it stands at 3 after the last one, and the
  // next call turns that into 0.
  if (index >= static_cast<int>(plants.size())) index = 0;
  UpdatePlant(plants[static_cast<std::size_t>(index)]);
  ++index;
}

void MapEditorPlant::UpdateUI3D() {
  // The label copy is built on the first call that gets the template; later calls go straight to
  // updating it.
  if (!objUI) {
    auto& shared = engine().Service<PlantTemplates>();
    // A failed fetch leaves the template null, so the next call tries again.
    if (!shared.obj3DUICreator) {
      shared.obj3DUICreator = std::dynamic_pointer_cast<engine::TemplateAsset>(
          EditorAssets::Get(engine(), kBoxLabelTemplate));
    }
    if (!shared.obj3DUICreator) return;
    auto copy = shared.obj3DUICreator->Instantiate(engine(), &gameObject());
    if (!copy) return;
    copy->transform().setLocalPosition({0, 0, 0});
    objUI = engine::Ref<engine::GameObject>(copy.get());
    engine::Transform* box = copy->transform().Find("obj_box");
    objBox = engine::Ref<engine::GameObject>(box != nullptr ? &box->gameObject() : nullptr);
    labelBox = engine::Ref<uikit::UILabel>(
        objBox ? objBox->GetComponentInChildren<uikit::UILabel>(true) : nullptr);
  }
  // A box ID of 0 or less hides the box and leaves its text as it was.
  if (objBox) objBox->SetActive(boxID > 0);
  if (boxID > 0 && labelBox) labelBox->text = std::to_string(boxID);
}

}  // namespace mapeditor
