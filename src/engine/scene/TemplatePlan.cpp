/*
 * Turns a JSON template into live objects in two passes. The constructor runs Read over the
 * document and resolves layers, component types and field setters into a tree of nodes, storing
 * mistakes as text beside the node or part they belong to. Build then walks that tree with
 * BuildInactive, creating objects and applying values without looking a type or field up again.
 * The whole tree is created inactive with its links gathered in one list; Build resolves that list
 * and only then applies the root's active flag.
 */
#include "engine/scene/TemplatePlan.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonValues.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// A missing key gives nullopt without an error, so the new object keeps its own value. A malformed
// one is refused whole: [1, 2] or [1, "2", 3] adds an error and sets no axis.
std::optional<Vector3> ReadPlanVector(const nlohmann::json& node, const char* key,
                                      std::vector<std::string>& errors) {
  const auto it = node.find(key);
  if (it == node.end()) return std::nullopt;
  // The order of the tests matters: indexing a const json array past its end is undefined, so kind
  // and size are checked first.
  if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
      !(*it)[2].is_number()) {
    errors.push_back(std::string("template field ") + key + " must be an array of three numbers");
    return std::nullopt;
  }
  return Vector3{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// A text or flag of a node; a value of another kind is an error and reads as the fallback.
std::string ReadPlanText(const nlohmann::json& node, const char* key, const char* fallback,
                         std::vector<std::string>& errors) {
  const auto it = node.find(key);
  if (it == node.end()) return fallback;
  if (it->is_string()) return it->get<std::string>();
  errors.push_back(std::string("template field ") + key + " must be a string, got " +
                   json_values::Shown(*it));
  return fallback;
}
bool ReadPlanFlag(const nlohmann::json& node, const char* key, bool fallback,
                  std::vector<std::string>& errors) {
  const auto it = node.find(key);
  if (it == node.end()) return fallback;
  if (it->is_boolean()) return it->get<bool>();
  errors.push_back(std::string("template field ") + key + " must be true or false, got " +
                   json_values::Shown(*it));
  return fallback;
}

// Takes an integer from 0 to kCount - 1 or a name that NameToLayer knows. Anything else, such as
// 2.5 or -1, adds an error and reads as layer 0, which the build then sets explicitly.
int ReadPlanLayer(const nlohmann::json& value, std::vector<std::string>& errors) {
  if (value.is_number_integer()) {
    const int layer = value.get<int>();
    if (layer >= 0 && layer < Layers::kCount) return layer;
  } else if (value.is_string()) {
    const int layer = Layers::NameToLayer(value.get<std::string>());
    if (layer >= 0) return layer;
  }
  errors.push_back("template layer is not a valid layer: " + json_values::Shown(value));
  return 0;
}

}  // namespace

// Read uses registry_ and may set tooDeep_, so both must stay declared before root_. Were tooDeep_
// declared after it, its initializer would overwrite the flag with false.
TemplatePlan::TemplatePlan(const ComponentRegistry& registry, const nlohmann::json& document)
    : registry_(&registry), generation_(registry.generation()), root_(Read(document)) {}

TemplatePlan::Node TemplatePlan::Read(const nlohmann::json& node, int depth) {
  Node n;
  if (!node.is_object()) return n;
  // The root has depth 0, so depths 0 to 255 are read and a node at 256 sets the flag.
  if (depth >= kMaxDepth) {
    tooDeep_ = true;
    return n;
  }
  n.object = true;
  n.name = ReadPlanText(node, "name", "GameObject", n.errors);
  n.active = ReadPlanFlag(node, "active", true, n.errors);
  if (auto it = node.find("layer"); it != node.end()) n.layer = ReadPlanLayer(*it, n.errors);
  if (auto it = node.find("tag"); it != node.end() && it->is_string())
    n.tag = it->get<std::string>();
  n.position = ReadPlanVector(node, "position", n.errors);
  n.rotation = ReadPlanVector(node, "rotation", n.errors);
  n.scale = ReadPlanVector(node, "scale", n.errors);
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (const auto& c : *it) {
      Part& part = n.parts.emplace_back();
      const std::string type = c.is_object() ? ReadPlanText(c, "type", "", n.errors) : "";
      part.type = registry_->Find(type);
      if (part.type == nullptr) {
        // The part stays in the list with its error, so a build logs it in its turn among the
        // other components.
        part.error = "template " + n.name + ": unknown component type \"" + type + "\"";
        continue;
      }
      const auto f = c.find("fields");
      if (f == c.end() || !f->is_object()) continue;
      for (const auto& [key, value] : f->items()) {
        Field& field = part.fields.emplace_back();
        field.key = key;
        // Points at the value inside the document, not at a copy.
        field.value = &value;
        // A link wins over a plain field with the same key. Both pointers lead into the registry's
        // type, which is why a plan is tied to the registry's generation.
        if (const auto link = part.type->links.find(key); link != part.type->links.end())
          field.link = &link->second;
        else if (const auto setter = part.type->fields.find(key); setter != part.type->fields.end())
          field.set = &setter->second;
      }
    }
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const auto& child : *it) {
      n.children.push_back(Read(child, depth + 1));
      // Each level tests the flag after its child returns, so one node that is too deep ends the
      // whole read; Build refuses such a plan anyway.
      if (tooDeep_) break;
    }
  return n;
}

std::shared_ptr<GameObject> TemplatePlan::Build(Engine& engine, GameObject* parent) const {
  // Tested before anything is created, so no partial tree is left behind.
  if (tooDeep_) {
    Log::Error("template nested deeper than " + std::to_string(kMaxDepth) + " levels: not built");
    return nullptr;
  }
  ComponentRegistry::PendingLinks links;
  auto object = BuildInactive(root_, engine, parent, links);
  if (!object) return nullptr;
  // Must come before SetActive, or components would wake with links still unset.
  ComponentRegistry::ResolveLinks(links);
  object->SetActive(root_.active);
  return object;
}

std::shared_ptr<GameObject> TemplatePlan::BuildInactive(
    const Node& node, Engine& engine, GameObject* parent,
    ComponentRegistry::PendingLinks& links) const {
  // For a child this null only drops that branch and its siblings are still built; for the root it
  // makes Build return null.
  if (!node.object) {
    Log::Error("template node is not an object");
    return nullptr;
  }
  auto object = GameObject::Create(engine, node.name, parent);
  // Comes before components are attached, so that attaching them to this object does not wake
  // them.
  object->SetActive(false);
  for (const std::string& error : node.errors) Log::Error(error);
  if (node.layer) object->setLayer(*node.layer);
  if (node.tag) object->setTag(*node.tag);
  Transform& t = object->transform();
  if (node.position) t.setLocalPosition(*node.position);
  if (node.rotation) t.setLocalEulerAngles(*node.rotation);
  if (node.scale) t.setLocalScale(*node.scale);
  for (const Part& part : node.parts) {
    if (part.type == nullptr) {
      Log::Error(part.error);
      continue;
    }
    auto component = part.type->create();
    // Taken before the pointer is moved away; the fields below are set through it once the
    // component is attached.
    Component& added = *component;
    object->AttachComponent(std::move(component), part.type->name);
    for (const Field& field : part.fields) {
      // A link is handed the pending list, while a plain setter runs at once and returns an empty
      // string on success. A failed field is logged and the remaining ones are still applied.
      if (field.link != nullptr) {
        ComponentRegistry::ConfigureLink(added, *field.link, field.key, *field.value, &links);
      } else if (field.set == nullptr) {
        Log::Error("unknown field " + field.key + " of component " + part.type->name);
      } else if (std::string error = (*field.set)(added, *field.value); !error.empty()) {
        Log::Error("bad value for field " + field.key + " of component " + part.type->name +
                   ": " + error);
      }
    }
  }
  for (const Node& child : node.children) {
    // Under an inactive parent: activating it wakes nothing yet.
    if (auto built = BuildInactive(child, engine, object.get(), links))
      built->SetActive(child.active);
  }
  return object;
}

}  // namespace engine
