#include "engine/resources/TemplateAsset.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {

// Copied with Object.Instantiate; it has no members of its own.
void BindTemplateAsset(lua_State* L, ScriptContext& context) {
  luabind::Class<engine::TemplateAsset>(L, "TemplateAsset", "Object", context.upvalue());
}

}  // namespace script
