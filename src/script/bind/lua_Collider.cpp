/*
 * Gives scripts the isTrigger flag on Collider, the class the BoxCollider binding names as its
 * parent.
 */
#include "engine/physics/Collider.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {

void BindCollider(lua_State* L, ScriptContext& context) {
  luabind::Class<engine::Collider>(L, "Collider", "Component", context.upvalue())
      .Field<&engine::Collider::isTrigger>("isTrigger");
}

}  // namespace script
