/*
 * Exposes engine::Transform to Lua under the name Transform, with Component given as its base.
 * Small free functions adapt the engine's methods, and BindTransform registers them as properties
 * or methods in one chain. Apart from SetParent and the parent setter, they forward their
 * arguments unchanged, so range and null handling belong to Transform itself. Nothing here keeps
 * state; the class is registered once per call, with the upvalue taken from the context.
 */
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

using engine::Transform;
using engine::Vector3;

Vector3 Position(const Transform& t) { return t.position(); }
void SetPosition(Transform& t, const Vector3& v) { t.setPosition(v); }
Vector3 LocalPosition(const Transform& t) { return t.localPosition(); }
void SetLocalPosition(Transform& t, const Vector3& v) { t.setLocalPosition(v); }
Vector3 EulerAngles(const Transform& t) { return t.eulerAngles(); }
void SetEulerAngles(Transform& t, const Vector3& v) { t.setEulerAngles(v); }
Vector3 LocalEulerAngles(const Transform& t) { return t.localEulerAngles(); }
void SetLocalEulerAngles(Transform& t, const Vector3& v) { t.setLocalEulerAngles(v); }
Vector3 LocalScale(const Transform& t) { return t.localScale(); }
void SetLocalScale(Transform& t, const Vector3& v) { t.setLocalScale(v); }
Vector3 LossyScale(const Transform& t) { return t.lossyScale(); }
Transform* Parent(const Transform& t) { return t.parent(); }
// An assignment has no room for a second argument, so setting parent from a script passes true for
// worldPositionStays. A script that wants false must call the SetParent method.
void SetParentProperty(Transform& t, Transform* parent) { t.SetParent(parent, true); }
int ChildCount(const Transform& t) { return t.childCount(); }
// root() yields a reference, so its address is taken to give scripts an object. The result is
// therefore not null, unlike Parent, which passes on whatever pointer it gets.
Transform* Root(Transform& t) { return &t.root(); }

// SetParent(parent [, worldPositionStays = true]).
void SetParent(Transform& t, Transform* parent, lua_State* L) {
  // Stack slot 1 is the transform, 2 the parent and 3 the flag. A missing or nil flag counts as
  // true: t:SetParent(p) leaves the top at 2, so stays is true, and only an explicit false gives
  // false. Lua treats every number as true, so passing 0 still means true. The nil test has to be
  // there because lua_toboolean alone would turn nil into false.
  const bool stays = lua_gettop(L) < 3 || lua_isnil(L, 3) || lua_toboolean(L, 3) != 0;
  t.SetParent(parent, stays);
}
Transform* GetChild(const Transform& t, int index) { return t.GetChild(index); }
Transform* Find(const Transform& t, std::string_view path) { return t.Find(path); }
void Translate(Transform& t, const Vector3& delta) { t.Translate(delta); }
void Rotate(Transform& t, const Vector3& eulerDegrees) { t.Rotate(eulerDegrees); }
Vector3 TransformPoint(const Transform& t, const Vector3& p) { return t.TransformPoint(p); }
Vector3 InverseTransformPoint(const Transform& t, const Vector3& p) {
  return t.InverseTransformPoint(p);
}
Vector3 TransformDirection(const Transform& t, const Vector3& d) { return t.TransformDirection(d); }
int GetSiblingIndex(const Transform& t) { return t.GetSiblingIndex(); }
void SetSiblingIndex(Transform& t, int index) { t.SetSiblingIndex(index); }
bool IsChildOf(const Transform& t, const Transform& other) { return t.IsChildOf(other); }

}  // namespace

// lossyScale, childCount and root are registered with a getter alone, so they have no setter for
// scripts to reach.
void BindTransform(lua_State* L, ScriptContext& context) {
  luabind::Class<Transform>(L, "Transform", "Component", context.upvalue())
      .Property("position", luabind::Fn<&Position>, luabind::Fn<&SetPosition>)
      .Property("localPosition", luabind::Fn<&LocalPosition>, luabind::Fn<&SetLocalPosition>)
      .Property("eulerAngles", luabind::Fn<&EulerAngles>, luabind::Fn<&SetEulerAngles>)
      .Property("localEulerAngles", luabind::Fn<&LocalEulerAngles>,
                luabind::Fn<&SetLocalEulerAngles>)
      .Property("localScale", luabind::Fn<&LocalScale>, luabind::Fn<&SetLocalScale>)
      .Property("lossyScale", luabind::Fn<&LossyScale>)
      .Property("parent", luabind::Fn<&Parent>, luabind::Fn<&SetParentProperty>)
      .Property("childCount", luabind::Fn<&ChildCount>)
      .Property("root", luabind::Fn<&Root>)
      .Method("SetParent", luabind::Fn<&SetParent>)
      .Method("GetChild", luabind::Fn<&GetChild>)
      .Method("Find", luabind::Fn<&Find>)
      .Method("Translate", luabind::Fn<&Translate>)
      .Method("Rotate", luabind::Fn<&Rotate>)
      .Method("TransformPoint", luabind::Fn<&TransformPoint>)
      .Method("InverseTransformPoint", luabind::Fn<&InverseTransformPoint>)
      .Method("TransformDirection", luabind::Fn<&TransformDirection>)
      .Method("GetSiblingIndex", luabind::Fn<&GetSiblingIndex>)
      .Method("SetSiblingIndex", luabind::Fn<&SetSiblingIndex>)
      .Method("IsChildOf", luabind::Fn<&IsChildOf>);
}

}  // namespace script
