/*
 * Binds the offset and radius of a 2D circle collider as plain fields, written directly with no
 * setter in between.
 */
#include "engine/physics/CircleCollider2D.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {

void BindCircleCollider2D(lua_State* L, ScriptContext& context) {
  using engine::CircleCollider2D;
  luabind::Class<CircleCollider2D>(L, "CircleCollider2D", "Collider2D", context.upvalue())
      .Field<&CircleCollider2D::offset>("offset")
      .Field<&CircleCollider2D::radius>("radius");
}

}  // namespace script
