/*
 * Holds a parsed material document and builds one shared material from it on demand.
 */
#include "engine/resources/MaterialAsset.h"

#include "engine/render/Material.h"
#include "engine/resources/MaterialDescription.h"

namespace engine {

MaterialAsset::MaterialAsset(nlohmann::json document) : document_(std::move(document)) {}
MaterialAsset::~MaterialAsset() = default;

std::string MaterialAsset::shader() const {
  const auto it = document_.find("shader");
  return it != document_.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::shared_ptr<Material> MaterialAsset::material(const AssetLookup& lookup, std::string& error) {
  // A failed build leaves `material_` null, so the next call tries again; after a success,
  // `lookup` and `error` go unused.
  if (!material_) material_ = MaterialDescription::Build(document_, name(), lookup, error);
  return material_;
}

}  // namespace engine
