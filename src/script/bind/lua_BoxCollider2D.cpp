/*
 * Binds the offset and size of a 2D box collider as plain fields, with no setter in between.
 */
#include "engine/physics/BoxCollider2D.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {

void BindBoxCollider2D(lua_State* L, ScriptContext& context) {
  using engine::BoxCollider2D;
  luabind::Class<BoxCollider2D>(L, "BoxCollider2D", "Collider2D", context.upvalue())
      .Field<&BoxCollider2D::offset>("offset")
      .Field<&BoxCollider2D::size>("size");
}

}  // namespace script
