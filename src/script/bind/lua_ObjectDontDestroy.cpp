/*
 * Registers the ObjectDontDestroy component with Lua under the base "Component", adding no members
 * of its own.
 */
#include "host/ObjectDontDestroy.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {

void BindObjectDontDestroy(lua_State* L, ScriptContext& context) {
  luabind::Class<host::ObjectDontDestroy>(L, "ObjectDontDestroy", "Component", context.upvalue());
}

}  // namespace script
