#include "engine/scene/Templates.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

bool ReadVector(const nlohmann::json& node, const char* key, Vector3& out) {
  const auto it = node.find(key);
  if (it == node.end()) return false;
  if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
      !(*it)[2].is_number()) {
    Log::Error(std::string("template field ") + key + " must be an array of three numbers");
    return false;
  }
  out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
  return true;
}

int ReadLayer(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    const int layer = value.get<int>();
    if (layer >= 0 && layer < Layers::kCount) return layer;
  } else if (value.is_string()) {
    const int layer = Layers::NameToLayer(value.get<std::string>());
    if (layer >= 0) return layer;
  }
  Log::Error("template layer is not a valid layer: " + value.dump());
  return 0;
}

// Builds the tree inactive (so components wake only once the whole tree is in place, links
// set); `active` receives the node's own flag.
std::shared_ptr<GameObject> BuildInactive(Engine& engine, const nlohmann::json& node,
                                          GameObject* parent, bool& active,
                                          ComponentRegistry::PendingLinks& links) {
  if (!node.is_object()) {
    Log::Error("template node is not an object");
    return nullptr;
  }
  const std::string name = node.value("name", std::string("GameObject"));
  auto object = GameObject::Create(engine, name, parent);
  active = node.value("active", true);
  object->SetActive(false);
  if (auto it = node.find("layer"); it != node.end()) object->setLayer(ReadLayer(*it));
  if (auto it = node.find("tag"); it != node.end() && it->is_string())
    object->setTag(it->get<std::string>());
  Transform& t = object->transform();
  Vector3 v;
  if (ReadVector(node, "position", v)) t.setLocalPosition(v);
  if (ReadVector(node, "rotation", v)) t.setLocalEulerAngles(v);
  if (ReadVector(node, "scale", v)) t.setLocalScale(v);

  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (const auto& c : *it) {
      const std::string type = c.is_object() ? c.value("type", std::string()) : std::string();
      const ComponentRegistry::Type* registered = engine.registry().Find(type);
      if (registered == nullptr) {
        Log::Error("template " + name + ": unknown component type \"" + type + "\"");
        continue;
      }
      auto component = registered->create();
      Component& added = *component;
      object->AttachComponent(std::move(component), registered->name);
      if (auto f = c.find("fields"); f != c.end()) engine.registry().Configure(added, *f, &links);
    }
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const auto& child : *it) {
      bool childActive = true;
      // Under an inactive parent: activating it wakes nothing yet.
      if (auto built = BuildInactive(engine, child, object.get(), childActive, links))
        built->SetActive(childActive);
    }
  }
  return object;
}

}  // namespace

std::shared_ptr<GameObject> Templates::Build(Engine& engine, const nlohmann::json& node,
                                             GameObject* parent) {
  bool active = true;
  ComponentRegistry::PendingLinks links;
  auto object = BuildInactive(engine, node, parent, active, links);
  if (!object) return nullptr;
  ComponentRegistry::ResolveLinks(links);
  object->SetActive(active);
  return object;
}

std::shared_ptr<GameObject> Templates::Instantiate(Engine& engine, const std::string& path,
                                                   GameObject* parent) {
  const nlohmann::json* doc = engine.builtin().LoadJson(path + ".prefab.json");
  if (doc == nullptr) return nullptr;
  auto object = Build(engine, *doc, parent);
  if (object) object->setName(object->name() + "(Clone)");
  return object;
}

}  // namespace engine
