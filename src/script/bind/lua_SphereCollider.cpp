#include "engine/physics/SphereCollider.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {

void BindSphereCollider(lua_State* L, ScriptContext& context) {
  using engine::SphereCollider;
  luabind::Class<SphereCollider>(L, "SphereCollider", "Collider", context.upvalue())
      .Field<&SphereCollider::center>("center")
      .Field<&SphereCollider::radius>("radius");
}

}  // namespace script
