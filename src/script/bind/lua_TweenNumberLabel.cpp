/*
 * Exposes ui::TweenNumberLabel to Lua with UITweener as its base, with value going through
 * accessors.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "ui/TweenNumberLabel.h"

namespace script {
namespace {

using ui::TweenNumberLabel;

// Both end points are int parameters here, so this call carries whole numbers only. The reference
// from Begin becomes a pointer that is not null.
TweenNumberLabel* BeginNumberLabel(engine::GameObject& go, float duration, int from, int to) {
  return &TweenNumberLabel::Begin(go, duration, from, to);
}

}  // namespace

void BindTweenNumberLabel(lua_State* L, ScriptContext& context) {
  luabind::Class<TweenNumberLabel>(L, "TweenNumberLabel", "UITweener", context.upvalue())
      .Property("value", luabind::Fn<&TweenNumberLabel::value>,
                luabind::Fn<&TweenNumberLabel::setValue>)
      .Field<&TweenNumberLabel::from>("from")
      .Field<&TweenNumberLabel::to>("to")
      .Static("Begin", luabind::Fn<&BeginNumberLabel>);
}

}  // namespace script
