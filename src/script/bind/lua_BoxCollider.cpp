/*
 * Lets scripts read and change a box collider's centre and size, both passed as Vector3 values.
 */
#include "engine/physics/BoxCollider.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

using engine::BoxCollider;
using engine::Vector3;

// Shape changes go through the setters so the physics query sees them.
Vector3 BoxCenter(const BoxCollider& c) { return c.center(); }
void SetBoxCenter(BoxCollider& c, const Vector3& v) { c.setCenter(v); }
Vector3 BoxSize(const BoxCollider& c) { return c.size(); }
void SetBoxSize(BoxCollider& c, const Vector3& v) { c.setSize(v); }

}  // namespace

void BindBoxCollider(lua_State* L, ScriptContext& context) {
  // Both stay Property bindings: a direct Field, as the 2D box uses, would write the member
  // without calling setCenter or setSize.
  luabind::Class<BoxCollider>(L, "BoxCollider", "Collider", context.upvalue())
      .Property("center", luabind::Fn<&BoxCenter>, luabind::Fn<&SetBoxCenter>)
      .Property("size", luabind::Fn<&BoxSize>, luabind::Fn<&SetBoxSize>);
}

}  // namespace script
