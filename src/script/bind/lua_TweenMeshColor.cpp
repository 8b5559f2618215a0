/*
 * Exposes ui::TweenMeshColor to Lua with UITweener as its base, using small wrappers for Begin and
 * for the two calls that copy the current value into an end of the tween.
 */
#include "engine/math/Color.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "ui/TweenMeshColor.h"

namespace script {
namespace {

using ui::TweenMeshColor;

void MeshStartToCurrent(TweenMeshColor& t) { t.SetStartToCurrentValue(); }
void MeshEndToCurrent(TweenMeshColor& t) { t.SetEndToCurrentValue(); }
// Hands the new tween back as a uikit::TweenColor pointer, so that is the static type the binding
// sees, not TweenMeshColor.
uikit::TweenColor* BeginMeshColor(engine::GameObject& go, float duration,
                                  const engine::Color& color) {
  return &TweenMeshColor::Begin(go, duration, color);
}

}  // namespace

void BindTweenMeshColor(lua_State* L, ScriptContext& context) {
  luabind::Class<TweenMeshColor>(L, "TweenMeshColor", "UITweener", context.upvalue())
      .Property("value", luabind::Fn<&TweenMeshColor::value>,
                luabind::Fn<&TweenMeshColor::setValue>)
      .Field<&TweenMeshColor::from>("from")
      .Field<&TweenMeshColor::to>("to")
      .Method("SetStartToCurrentValue", luabind::Fn<&MeshStartToCurrent>)
      .Method("SetEndToCurrentValue", luabind::Fn<&MeshEndToCurrent>)
      .Static("Begin", luabind::Fn<&BeginMeshColor>);
}

}  // namespace script
