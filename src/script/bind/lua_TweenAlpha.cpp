/*
 * Exposes uikit::TweenAlpha to Lua with UITweener as its base; from and to bind straight to the
 * members, while value goes through its getter and setter.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/TweenAlpha.h"

namespace script {

void BindTweenAlpha(lua_State* L, ScriptContext& context) {
  using uikit::TweenAlpha;
  luabind::Class<TweenAlpha>(L, "TweenAlpha", "UITweener", context.upvalue())
      .Static("Begin", luabind::Fn<&TweenAlpha::Begin>)
      .Field<&TweenAlpha::from>("from")
      .Field<&TweenAlpha::to>("to")
      .Property("value", luabind::Fn<&TweenAlpha::value>, luabind::Fn<&TweenAlpha::setValue>);
}

}  // namespace script
