/*
 * Resolves JSON references into assets, and those into what components draw with. Each typed
 * lookup goes through Find, which checks the reference's form and asks the finder, and then
 * through As, which checks the asset's type. Sprites and materials also accept a second form, told
 * apart by a key in the value. A failure comes back as null, with the reason passed along in
 * `error`.
 */
#include "engine/resources/AssetLookup.h"

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/AtlasAsset.h"
#include "engine/resources/MaterialAsset.h"
#include "engine/resources/MaterialDescription.h"
#include "engine/resources/TextureAsset.h"
#include "engine/scene/JsonValues.h"

namespace engine {
namespace {

// Exactly the two keys are allowed, so a misspelt or extra key is refused instead of ignored.
bool IsRef(const nlohmann::json& ref) {
  if (!ref.is_object() || ref.size() != 2) return false;
  const auto pack = ref.find("pack");
  const auto asset = ref.find("asset");
  return pack != ref.end() && pack->is_string() && asset != ref.end() && asset->is_string();
}

// A null `found` passes straight through, keeping the reason Find has set. Reading ref["asset"]
// relies on `found` being non-null only after IsRef accepted `ref`, since indexing a const object
// by a missing key is undefined.
template <class T>
std::shared_ptr<T> As(std::shared_ptr<Asset> found, const nlohmann::json& ref, const char* kind,
                      std::string& error) {
  if (!found) return nullptr;
  auto typed = std::dynamic_pointer_cast<T>(std::move(found));
  if (!typed) error = ref["asset"].get<std::string>() + " is not " + kind;
  return typed;
}

}  // namespace

std::shared_ptr<Asset> AssetLookup::Find(const nlohmann::json& ref, std::string& error) const {
  if (!IsRef(ref)) {
    error = "expected {\"pack\": name, \"asset\": name}, got " + json_values::Shown(ref);
    return nullptr;
  }
  if (!finder_) {
    error = "no packs are loaded here";
    return nullptr;
  }
  const std::string pack = ref["pack"].get<std::string>();
  const std::string asset = ref["asset"].get<std::string>();
  auto found = finder_(pack, asset, error);
  // The finder's own reason wins. `error` must be empty on entry, or its old text would stand in
  // for this message.
  if (!found && error.empty()) error = "pack " + pack + " has no asset " + asset;
  return found;
}

std::shared_ptr<Texture2D> AssetLookup::FindTexture(const nlohmann::json& ref,
                                                std::string& error) const {
  const auto image = As<TextureAsset>(Find(ref, error), ref, "an image", error);
  return image ? image->texture() : nullptr;
}

std::shared_ptr<Sprite> AssetLookup::FindSprite(const nlohmann::json& value,
                                                std::string& error) const {
  // The "atlas" key alone selects this form; any other value is taken as a reference to a whole
  // image.
  if (value.is_object() && value.contains("atlas")) {
    const auto name = value.find("sprite");
    if (value.size() != 2 || name == value.end() || !name->is_string()) {
      error = "expected {\"atlas\": {\"pack\": name, \"asset\": name}, \"sprite\": name}, got " +
              json_values::Shown(value);
      return nullptr;
    }
    const std::shared_ptr<AtlasAsset> atlas = FindAtlas(value["atlas"], error);
    if (!atlas) return nullptr;
    std::shared_ptr<Sprite> sprite = atlas->GetSprite(name->get<std::string>());
    if (!sprite) error = "the atlas has no sprite " + name->get<std::string>();
    return sprite;
  }
  const auto image = As<TextureAsset>(Find(value, error), value, "an image", error);
  if (!image) return nullptr;
  // Makes a new sprite on every call, while the atlas branch returns the one the atlas keeps. A
  // 64x32 image gives the rectangle (0, 0, 64, 32).
  auto sprite = Sprite::Create(image->texture(),
                               Rect(0, 0, static_cast<float>(image->width()),
                                    static_cast<float>(image->height())),
                               {0.5f, 0.5f});
  if (sprite) sprite->setName(image->name());
  return sprite;
}

std::shared_ptr<AtlasAsset> AssetLookup::FindAtlas(const nlohmann::json& ref,
                                               std::string& error) const {
  return As<AtlasAsset>(Find(ref, error), ref, "a texture atlas", error);
}

std::shared_ptr<Material> AssetLookup::FindMaterial(const nlohmann::json& value,
                                                    std::string& error,
                                                    const std::string& name) const {
  // A value without "pack" is taken as a description in place. The lookup passes itself on so that
  // the description can name further assets. For a named material `name` is not used.
  if (!value.is_object() || !value.contains("pack"))
    return MaterialDescription::Build(value, name, *this, error);
  const auto asset = As<MaterialAsset>(Find(value, error), value, "a material", error);
  return asset ? asset->material(*this, error) : nullptr;
}

}  // namespace engine
