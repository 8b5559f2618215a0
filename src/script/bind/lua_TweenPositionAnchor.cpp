/*
 * Exposes ui::TweenPositionAnchor to Lua with UITweener as its base, with from and to as plain
 * fields and value through accessors.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "ui/TweenPositionAnchor.h"

namespace script {
namespace {

using ui::TweenPositionAnchor;

// Both end points are Vector4, not the Vector3 that BeginPosition takes. The address of the
// returned reference is what scripts receive.
TweenPositionAnchor* BeginPositionAnchor(engine::GameObject& go, float duration,
                                         const engine::Vector4& from, const engine::Vector4& to) {
  return &TweenPositionAnchor::Begin(go, duration, from, to);
}

}  // namespace

void BindTweenPositionAnchor(lua_State* L, ScriptContext& context) {
  luabind::Class<TweenPositionAnchor>(L, "TweenPositionAnchor", "UITweener", context.upvalue())
      .Property("value", luabind::Fn<&TweenPositionAnchor::value>,
                luabind::Fn<&TweenPositionAnchor::setValue>)
      .Field<&TweenPositionAnchor::from>("from")
      .Field<&TweenPositionAnchor::to>("to")
      .Static("Begin", luabind::Fn<&BeginPositionAnchor>);
}

}  // namespace script
