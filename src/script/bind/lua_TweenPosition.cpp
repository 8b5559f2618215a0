/*
 * Exposes uikit::TweenPosition to Lua with UITweener as its base, with worldSpace open to scripts
 * as a field as well as an argument of Begin.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/TweenPosition.h"

namespace script {
namespace {

using uikit::TweenPosition;

// worldSpace has no default in this signature, so every caller of the wrapper supplies it.
TweenPosition& BeginPosition(engine::GameObject& go, float duration, engine::Vector3 position,
                     bool worldSpace) {
  return TweenPosition::Begin(go, duration, position, worldSpace);
}

}  // namespace

void BindTweenPosition(lua_State* L, ScriptContext& context) {
  luabind::Class<TweenPosition>(L, "TweenPosition", "UITweener", context.upvalue())
      .Static("Begin", luabind::Fn<&BeginPosition>)
      .Field<&TweenPosition::from>("from")
      .Field<&TweenPosition::to>("to")
      .Field<&TweenPosition::worldSpace>("worldSpace")
      .Property("value", luabind::Fn<&TweenPosition::value>, luabind::Fn<&TweenPosition::setValue>);
}

}  // namespace script
