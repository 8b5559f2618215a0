#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/resources/Asset.h"

namespace engine {

class AtlasAsset;
class Material;
class Sprite;
class Texture2D;

// Assets that templates and scenes name, as {"pack": "ui/common", "asset":
// "Assets/Arts/ui/common/a.png"}: the asset of that name in that pack, which must be loaded (a
// template's own pack or one it depends on). The layer that loads packs sets the finder; without
// one nothing is found. One per engine (Engine::Service); main thread only.
class AssetLookup {
 public:
  // The asset, or null with the reason in `error`.
  using Finder = std::function<std::shared_ptr<Asset>(
      const std::string& pack, const std::string& asset, std::string& error)>;

  void SetFinder(Finder finder) { finder_ = std::move(finder); }

  // The asset `ref` names; null with the reason in `error` (also for a `ref` not of the form).
  std::shared_ptr<Asset> Find(const nlohmann::json& ref, std::string& error) const;
  // An image (.png, .jpg) as a drawable texture.
  std::shared_ptr<Texture2D> FindTexture(const nlohmann::json& ref, std::string& error) const;
  // A sprite: over the whole of an image named by `value`, pivoted at its centre, or the entry
  // of an atlas named as {"atlas": {"pack": ..., "asset": ...}, "sprite": "entry"}.
  std::shared_ptr<Sprite> FindSprite(const nlohmann::json& value, std::string& error) const;
  // A texture atlas (.atlas.json) with its image.
  std::shared_ptr<AtlasAsset> FindAtlas(const nlohmann::json& ref, std::string& error) const;
  // A material named by `value` (a .mat.json: the one material every user of that asset shares)
  // or described in place as a .mat.json describes it (see MaterialDescription), then named
  // `name` unless it names itself.
  std::shared_ptr<Material> FindMaterial(const nlohmann::json& value, std::string& error,
                                         const std::string& name = {}) const;

 private:
  Finder finder_;
};

}  // namespace engine
