#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "ui/TweenRotation360.h"

namespace script {
namespace {

ui::TweenRotation360* BeginRotation360(engine::GameObject& go, float duration,
                                       engine::Vector3 euler) {
  return &ui::TweenRotation360::Begin(go, duration, euler);
}

}  // namespace

// The rotation tween's members; its own Begin starts this kind of tween.
void BindTweenRotation360(lua_State* L, ScriptContext& context) {
  luabind::Class<ui::TweenRotation360>(L, "TweenRotation360", "TweenRotation", context.upvalue())
      .Static("Begin", luabind::Fn<&BeginRotation360>);
}

}  // namespace script
