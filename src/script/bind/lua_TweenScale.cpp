/*
 * Exposes uikit::TweenScale to Lua with UITweener as its base; from and to are direct members, and
 * value is read and written through accessors.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/TweenScale.h"

namespace script {

void BindTweenScale(lua_State* L, ScriptContext& context) {
  using uikit::TweenScale;
  luabind::Class<TweenScale>(L, "TweenScale", "UITweener", context.upvalue())
      .Static("Begin", luabind::Fn<&TweenScale::Begin>)
      .Field<&TweenScale::from>("from")
      .Field<&TweenScale::to>("to")
      .Property("value", luabind::Fn<&TweenScale::value>, luabind::Fn<&TweenScale::setValue>);
}

}  // namespace script
