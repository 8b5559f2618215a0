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
  // Instantiates the built-in template at "<path>.prefab.json" ("Prefabs/line"); the instance
  // is named "<name>(Clone)". Null (error logged) when the template is missing or malformed.
  static std::shared_ptr<GameObject> Instantiate(Engine& engine, const std::string& path,
                                                 GameObject* parent = nullptr);
};

}  // namespace engine
