/*
 * Exposes the sphere collider to Lua under the base "Collider", with its centre and radius as
 * properties.
 */
#include "engine/physics/SphereCollider.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

using engine::SphereCollider;
using engine::Vector3;

// Shape changes go through the setters so the physics query sees them.
Vector3 SphereCenter(const SphereCollider& c) { return c.center(); }
// Assigns the whole vector. The getter returns a copy, so changing one component of a centre read
// in C++ does not move the collider; the new vector has to be set back.
void SetSphereCenter(SphereCollider& c, const Vector3& v) { c.setCenter(v); }
float SphereRadius(const SphereCollider& c) { return c.radius(); }
void SetSphereRadius(SphereCollider& c, float r) { c.setRadius(r); }

}  // namespace

void BindSphereCollider(lua_State* L, ScriptContext& context) {
  luabind::Class<SphereCollider>(L, "SphereCollider", "Collider", context.upvalue())
      .Property("center", luabind::Fn<&SphereCenter>, luabind::Fn<&SetSphereCenter>)
      .Property("radius", luabind::Fn<&SphereRadius>, luabind::Fn<&SetSphereRadius>);
}

}  // namespace script
