/*
 * Builds object trees from JSON through a TemplatePlan that is made for a single build and then
 * dropped; Instantiate first loads the document from the built-in resources.
 */
#include "engine/scene/Templates.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TemplatePlan.h"

namespace engine {

std::shared_ptr<GameObject> Templates::Build(Engine& engine, const nlohmann::json& node,
                                             GameObject* parent) {
  return TemplatePlan(engine.registry(), node).Build(engine, parent);
}

std::shared_ptr<GameObject> Templates::Instantiate(Engine& engine, const std::string& path,
                                                   GameObject* parent) {
  const nlohmann::json* doc = engine.builtin().LoadJson(path + ".prefab.json");
  if (doc == nullptr) return nullptr;
  auto object = Build(engine, *doc, parent);
  // Only the root is renamed: "line" becomes "line(Clone)" and its children keep their names.
  if (object) object->setName(object->name() + "(Clone)");
  return object;
}

}  // namespace engine
