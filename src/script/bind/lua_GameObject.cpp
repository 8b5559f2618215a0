/*
 * Lets scripts create and find scene objects, read and change their state, and add or look up
 * components. The statics take the ScriptContext to reach the engine and its scenes, while the
 * rest act on the object they are called on. Most forward one call; the search through descendants
 * is done here, in FindIn.
 */
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

using engine::GameObject;

// A new scene object at the root of the active scene.
GameObject* New(ScriptContext& context, std::string name) {
  // An empty name becomes "New Game Object". Only the raw pointer is passed on, so nothing in this
  // function keeps the object alive.
  return GameObject::Create(context.engine(), name.empty() ? "New Game Object" : name).get();
}
GameObject* Find(ScriptContext& context, std::string_view path) {
  return context.engine().scenes().Find(path);
}

// The first active object with the tag, depth first through the loaded scenes; nil for none.
GameObject* FindWithTag(ScriptContext& context, std::string_view tag) {
  return context.engine().scenes().FindWithTag(tag);
}

bool ActiveSelf(const GameObject& g) {
  return g.activeSelf();
}
bool ActiveInHierarchy(const GameObject& g) {
  return g.activeInHierarchy();
}
int Layer(const GameObject& g) {
  return g.layer();
}
void SetLayer(GameObject& g, int layer) {
  g.setLayer(layer);
}
std::string Tag(const GameObject& g) {
  return g.tag();
}
void SetTag(GameObject& g, std::string tag) {
  g.setTag(std::move(tag));
}
engine::Transform* OwnTransform(const GameObject& g) {
  // The const object gives a const transform, but the binding hands out a mutable pointer, so a
  // script can move an object it got through this getter.
  return const_cast<engine::Transform*>(&g.transform());
}
void SetActive(GameObject& g, bool active) {
  g.SetActive(active);
}
bool ObjectCompareTag(const GameObject& g, std::string_view tag) {
  return g.CompareTag(tag);
}
// By registered type name; an unknown name is logged and gives nil.
engine::Component* AddComponent(GameObject& g, std::string_view type) {
  return g.AddComponent(type);
}
// Looks on this object alone; GetComponentInChildren goes on to the descendants.
engine::Component* GetComponent(GameObject& g, std::string_view type) {
  return g.GetComponent(type);
}
// This object's, else its descendants' in order; inactive ones only when asked.
engine::Component* FindIn(GameObject& g, std::string_view type, bool includeInactive) {
  // Tested again at each level, so an inactive child is passed over together with its whole
  // branch. The test uses activeInHierarchy, so an object counts as inactive under an inactive
  // parent even if its own flag is set.
  if (!includeInactive && !g.activeInHierarchy()) return nullptr;
  if (engine::Component* c = g.GetComponent(type)) return c;
  // Each child's whole branch is searched before the next child: for a root with children A and B,
  // where A has a child A1, the order is root, A, A1, B.
  for (const auto& child : g.children())
    if (engine::Component* c = FindIn(*child, type, includeInactive)) return c;
  // Nothing in this branch matched; the caller's loop then moves on to the next sibling.
  return nullptr;
}
engine::Component* GetComponentInChildren(GameObject& g, std::string_view type,
                                          bool includeInactive) {
  return FindIn(g, type, includeInactive);
}

}  // namespace

void BindGameObject(lua_State* L, ScriptContext& context) {
  luabind::Class<GameObject>(L, "GameObject", "Object", context.upvalue())
      .Static("New", luabind::Fn<&New>)
      .Static("Find", luabind::Fn<&Find>)
      .Static("FindWithTag", luabind::Fn<&FindWithTag>)
      .Property("activeSelf", luabind::Fn<&ActiveSelf>)
      .Property("activeInHierarchy", luabind::Fn<&ActiveInHierarchy>)
      .Property("layer", luabind::Fn<&Layer>, luabind::Fn<&SetLayer>)
      .Property("tag", luabind::Fn<&Tag>, luabind::Fn<&SetTag>)
      .Property("transform", luabind::Fn<&OwnTransform>)
      .Method("SetActive", luabind::Fn<&SetActive>)
      .Method("CompareTag", luabind::Fn<&ObjectCompareTag>)
      .Method("AddComponent", luabind::Fn<&AddComponent>)
      .Method("GetComponent", luabind::Fn<&GetComponent>)
      .Method("GetComponentInChildren", luabind::Fn<&GetComponentInChildren>);
}

}  // namespace script
