#include "engine/physics/BoxCollider.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {

void BindBoxCollider(lua_State* L, ScriptContext& context) {
  using engine::BoxCollider;
  luabind::Class<BoxCollider>(L, "BoxCollider", "Collider", context.upvalue())
      .Field<&BoxCollider::center>("center")
      .Field<&BoxCollider::size>("size");
}

}  // namespace script
