/*
 * Copies a live object tree in two passes. The first builds an inactive tree of new objects and
 * components and records each source beside its counterpart in a CopyMap. The second copies
 * component settings through that map, so a reference to an object built later in the walk still
 * finds its copy. The root's world placement, if asked for, and its active flag come last.
 */
#include "engine/scene/ObjectCopy.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/CopyMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// A component made for the copy whose settings are copied once the whole tree exists.
struct PendingSettings {
  const ComponentRegistry::Type* type;
  const Component* from;
  Component* to;
};

std::shared_ptr<GameObject> CopyObjectTree(const GameObject& source, GameObject* parent,
                                           CopyMap& map, std::vector<PendingSettings>& pending) {
  Engine& engine = source.engine();
  auto copy = GameObject::Create(engine, source.name(), parent);
  // Must precede the attaching of components, which refreshes their active state at once. Child
  // copies also start inactive, since Create takes the parent's activeInHierarchy_.
  copy->SetActive(false);
  copy->setLayer(source.layer());
  copy->setTag(source.tag());
  Transform& t = copy->transform();
  const Transform& from = source.transform();
  t.setLocalPosition(from.localPosition());
  t.setLocalRotation(from.localRotation());
  t.setLocalScale(from.localScale());
  map.Add(source, *copy);
  // The transform is not in components(), so references to it need their own entry.
  map.Add(from, t);
  for (const auto& component : source.components()) {
    if (component->destroyed()) continue;
    const ComponentRegistry::Type* type = engine.registry().Find(component->typeName());
    if (type == nullptr) {
      Log::Error("Object.Instantiate: component " + std::string(component->typeName()) + " of " +
                 source.name() + " cannot be copied");
      continue;
    }
    auto made = type->create();
    Component& added = *made;
    copy->AttachComponent(std::move(made), type->name);
    added.setEnabled(component->enabled());
    map.Add(*component, added);
    pending.push_back({type, component.get(), &added});
  }
  for (const auto& child : source.children()) {
    if (child->destroyed()) continue;
    auto childCopy = CopyObjectTree(*child, copy.get(), map, pending);
    childCopy->SetActive(child->activeSelf());  // still asleep: the root is inactive
  }
  return copy;
}

}  // namespace

std::shared_ptr<GameObject> ObjectCopy::Copy(const GameObject& source, GameObject* parent,
                                             bool worldPositionStays) {
  CopyMap map;
  std::vector<PendingSettings> pending;
  auto copy = CopyObjectTree(source, parent, map, pending);
  for (const auto& p : pending) p.type->CopySettings(*p.from, *p.to, map);
  if (worldPositionStays) {
    copy->transform().setPosition(source.transform().position());
    copy->transform().setRotation(source.transform().rotation());
  }
  // For an inactive source this changes nothing, as the copy's own flag is already false.
  copy->SetActive(source.activeSelf());
  return copy;
}

}  // namespace engine
