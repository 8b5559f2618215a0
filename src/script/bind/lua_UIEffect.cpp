/*
 * Exposes ui::UIEffect to Lua with Component as its base, binding its two background switches as
 * plain fields.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "ui/render/UIEffect.h"

namespace script {

void BindUIEffect(lua_State* L, ScriptContext& context) {
  luabind::Class<ui::UIEffect>(L, "UIEffect", "Component", context.upvalue())
      .Field<&ui::UIEffect::UseBgMask>("UseBgMask")
      .Field<&ui::UIEffect::UseBgBlur>("UseBgBlur");
}

}  // namespace script
