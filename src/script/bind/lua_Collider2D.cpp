/*
 * Gives scripts the isTrigger flag on Collider2D, which the 2D box and circle bindings name as
 * parent.
 */
#include "engine/physics/Collider2D.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {

void BindCollider2D(lua_State* L, ScriptContext& context) {
  luabind::Class<engine::Collider2D>(L, "Collider2D", "Component", context.upvalue())
      .Field<&engine::Collider2D::isTrigger>("isTrigger");
}

}  // namespace script
