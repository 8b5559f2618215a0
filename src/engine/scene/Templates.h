#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Engine;
class GameObject;

// Object trees from JSON documents:
//   {"name": "Panel", "active": true, "layer": 5 or "UI", "tag": "Untagged",
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "TypeName", "fields": {...}}], "children": [ ...same shape... ]}
// Unknown component types and bad fields are logged and skipped; the rest is built.
class Templates {
 public:
  // Builds the tree under `parent` (or at the root of the active scene).
  static std::shared_ptr<GameObject> Build(Engine& engine, const nlohmann::json& node,
                                           GameObject* parent = nullptr);
  // The same for a shared document; the root remembers it as its template source, so the tree
  // can be copied (Copy).
  static std::shared_ptr<GameObject> Build(Engine& engine,
                                           std::shared_ptr<const nlohmann::json> node,
                                           GameObject* parent = nullptr);
  // A new tree built again from the template `source` was built from, under `parent`, with
  // source's name, active state, layer, tag and placement (its local placement under the new
  // parent, or its world placement with worldPositionStays). Null (error logged) for an object
  // not built from a template.
  static std::shared_ptr<GameObject> Copy(Engine& engine, const GameObject& source,
                                          GameObject* parent, bool worldPositionStays);
  // Instantiates the built-in template at "<path>.prefab.json" ("Prefabs/line"); the instance
  // is named "<name>(Clone)". Null (error logged) when the template is missing or malformed.
  static std::shared_ptr<GameObject> Instantiate(Engine& engine, const std::string& path,
                                                 GameObject* parent = nullptr);
};

}  // namespace engine
