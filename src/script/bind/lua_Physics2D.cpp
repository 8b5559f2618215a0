#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

// The first 2D collider containing the point (x, y), or nil; every layer but 2 unless a layer
// mask is given.
int PhysicsOverlapPoint(lua_State* L) {
  const engine::Vector2 point = luabind::ReadVector2(L, 1);
  const std::uint32_t mask =
      lua_isnumber(L, 2) ? static_cast<std::uint32_t>(lua_tointeger(L, 2)) : ~(1u << 2);
  luabind::PushObject(L, ScriptContext::From(L).engine().physics().OverlapPoint(point, mask));
  return 1;
}

}  // namespace

void BindPhysics2D(lua_State* L, ScriptContext& context) {
  luabind::ClassBuilder physics(L, "Physics2D", {}, context.upvalue());
  physics.Function("OverlapPoint", &luabind::Guarded<&PhysicsOverlapPoint>);
}

}  // namespace script
