/*
 * Applies JSON settings to components and connects objects by path. Configure sends each key
 * either to a plain setter or to ConfigureLink, which checks the value's shape, clears the old
 * link and then sets the new one or queues it. Queueing is for trees still being built, where a
 * path may lead to an object that does not exist yet; ResolveLinks works through the queue
 * afterwards. A bad key, value or path is logged and the remaining ones are still handled.
 */
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonValues.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// The object `path` leads to from `from` (see LinkField), or null.
GameObject* FollowLinkPath(GameObject& from, std::string_view path) {
  // Takes one step per round: "../Title" first moves to the parent and leaves "Title", then looks
  // for that child. An empty path stays at `from`, empty steps are skipped as in "a//b", and a
  // step that leads to null ends the walk.
  Transform* at = &from.transform();
  while (at != nullptr && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (step == "..")
      at = at->parent();
    else if (step != "." && !step.empty())
      at = at->Find(step);
  }
  return at != nullptr ? &at->gameObject() : nullptr;
}

void SetLink(Component& owner, const ComponentRegistry::LinkField& link, const std::string& field,
             const std::string& path) {
  std::string error;
  if (GameObject* target = FollowLinkPath(owner.gameObject(), path))
    error = link.add(owner, *target);
  else
    error = "no object there";
  if (!error.empty())
    Log::Error("link " + field + " of component " + std::string(owner.typeName()) + " on " +
               owner.gameObject().name() + " to \"" + path + "\": " + error);
}

}  // namespace

void ComponentRegistry::Configure(Component& component, const nlohmann::json& fields,
                                  PendingLinks* pending) const {
  if (!fields.is_object()) return;
  const Type* type = Find(component.typeName());
  if (type == nullptr) {
    Log::Error("component " + std::string(component.typeName()) + " has no configurable fields");
    return;
  }
  for (const auto& [key, value] : fields.items()) {
    // Links are looked up first, so a name registered both as a link and as a field acts as a
    // link.
    if (const auto link = type->links.find(key); link != type->links.end()) {
      ConfigureLink(component, link->second, key, value, pending);
      continue;
    }
    const auto it = type->fields.find(key);
    if (it == type->fields.end()) {
      Log::Error("unknown field " + key + " of component " + std::string(component.typeName()));
      continue;
    }
    if (std::string error = it->second(component, value); !error.empty())
      Log::Error("bad value for field " + key + " of component " +
                 std::string(component.typeName()) + ": " + error);
  }
}

void ComponentRegistry::ConfigureLink(Component& component, const LinkField& link,
                                      const std::string& field, const nlohmann::json& value,
                                      PendingLinks* pending) {
  // A null value passes with no paths and so just clears the link, as an empty array does for a
  // list. A value of the wrong shape returns before the clear and leaves the old link in place.
  std::vector<std::string> paths;
  if (value.is_string() && !link.list) {
    paths.push_back(value.get<std::string>());
  } else if (value.is_array() && link.list &&
             std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_string(); })) {
    for (const auto& v : value) paths.push_back(v.get<std::string>());
  } else if (!value.is_null()) {
    Log::Error("bad value for field " + field + " of component " +
               std::string(component.typeName()) + ": expected " +
               (link.list ? "an array of object paths" : "the path of an object") + ", got " +
               json_values::Shown(value));
    return;
  }
  link.clear(component);
  for (auto& path : paths) {
    // A queued entry points at the LinkField inside the registry, so the registry must outlive the
    // queue. For a list, paths are added in the order given, and one that fails does not stop the
    // others.
    if (pending != nullptr)
      pending->push_back({Ref<Component>(&component), &link, field, std::move(path)});
    else
      SetLink(component, link, field, path);
  }
}

// Paths are followed only now, from where the owner's object stands at this moment. An entry whose
// owner reference has become null is skipped without a log line.
void ComponentRegistry::ResolveLinks(const PendingLinks& pending) {
  for (const PendingLink& p : pending)
    if (Component* owner = p.owner.get()) SetLink(*owner, *p.link, p.field, p.path);
}

}  // namespace engine
