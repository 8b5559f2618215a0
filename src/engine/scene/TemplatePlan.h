#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

class Engine;
class GameObject;

// A template document (the form `Templates` describes) read once against a component registry:
// names, flags, vectors, component types and field setters are looked up when the plan is made,
// so that each build only creates and configures. The plan points into the document, which must
// outlive it. What the document gets wrong is kept and logged at every build, as a build straight
// from the document would.
class TemplatePlan {
 public:
  // The most objects from the root to a leaf. No screen comes near it; a deeper document (which
  // would overflow the stack of the recursive walks) builds nothing.
  static constexpr int kMaxDepth = 256;

  TemplatePlan(const ComponentRegistry& registry, const nlohmann::json& document);

  // Builds the tree under `parent` (or at the root of the active scene); null when the
  // document's root is no object.
  std::shared_ptr<GameObject> Build(Engine& engine, GameObject* parent) const;

  // Whether the plan was made against this registry as it stands.
  bool MadeFor(const ComponentRegistry& registry) const {
    return registry_ == &registry && generation_ == registry.generation();
  }

 private:
  struct Field {
    const ComponentRegistry::LinkField* link = nullptr;
    const ComponentRegistry::FieldSetter* set = nullptr;  // null with no link: no such field
    std::string key;
    const nlohmann::json* value = nullptr;
  };
  struct Part {
    const ComponentRegistry::Type* type = nullptr;  // null: unknown, `error` says which
    std::string error;
    std::vector<Field> fields;
  };
  struct Node {
    bool object = false;  // false: the node is no object and builds nothing
    std::string name;
    bool active = true;
    std::optional<int> layer;
    std::optional<std::string> tag;
    std::optional<Vector3> position, rotation, scale;
    std::vector<std::string> errors;
    std::vector<Part> parts;
    std::vector<Node> children;
  };

  // `depth`: objects above this one. A node kMaxDepth levels down reads as none and sets tooDeep_.
  Node Read(const nlohmann::json& node, int depth = 0);
  // Builds the node inactive (so components wake only once the whole tree is in place and its
  // links are set); links wait in `links`.
  std::shared_ptr<GameObject> BuildInactive(const Node& node, Engine& engine, GameObject* parent,
                                            ComponentRegistry::PendingLinks& links) const;

  const ComponentRegistry* registry_;
  std::uint64_t generation_;
  bool tooDeep_ = false;
  Node root_;
};

}  // namespace engine
