#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "ui/TweenRotation360.h"

namespace script {

// Known to scripts by name only (for isnil checks on looked-up components).
void BindTweenRotation360(lua_State* L, ScriptContext& context) {
  luabind::Class<ui::TweenRotation360>(L, "TweenRotation360", "Component", context.upvalue());
}

}  // namespace script
