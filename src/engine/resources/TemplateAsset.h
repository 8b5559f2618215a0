#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/resources/Asset.h"

namespace engine {

class Engine;
class GameObject;
class TemplatePlan;

// An object-tree template from a pack (.prefab.json), in the form `Templates` builds.
class TemplateAsset : public Asset {
 public:
  explicit TemplateAsset(nlohmann::json document);
  ~TemplateAsset() override;

  const nlohmann::json& document() const { return *document_; }
  // Builds a new object tree from the template under `parent` (or at the scene root).
  std::shared_ptr<GameObject> Instantiate(Engine& engine, GameObject* parent = nullptr) const;

 private:
  std::shared_ptr<const nlohmann::json> document_;
  // The document read for the registry of the last engine that built it.
  mutable std::unique_ptr<const TemplatePlan> plan_;
};

}  // namespace engine
