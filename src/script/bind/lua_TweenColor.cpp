/*
 * Exposes uikit::TweenColor to Lua with UITweener as its base; Begin is bound directly, and value
 * goes through accessors where from and to are plain members.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/TweenColor.h"

namespace script {

void BindTweenColor(lua_State* L, ScriptContext& context) {
  using uikit::TweenColor;
  luabind::Class<TweenColor>(L, "TweenColor", "UITweener", context.upvalue())
      .Static("Begin", luabind::Fn<&TweenColor::Begin>)
      .Field<&TweenColor::from>("from")
      .Field<&TweenColor::to>("to")
      .Property("value", luabind::Fn<&TweenColor::value>, luabind::Fn<&TweenColor::setValue>);
}

}  // namespace script
