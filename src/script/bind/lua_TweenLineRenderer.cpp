/*
 * Exposes ui::TweenLineRenderer to Lua with UITweener as its base, binding its end points and
 * posIndex as plain fields and value through accessors.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "ui/TweenLineRenderer.h"

namespace script {
namespace {

using ui::TweenLineRenderer;

// Begin returns a reference, so the wrapper hands out its address and the result is not null. Note
// the order: posIndex comes before from and to.
TweenLineRenderer* BeginLineRenderer(engine::GameObject& go, float duration, int posIndex,
                                     const engine::Vector3& from, const engine::Vector3& to) {
  return &TweenLineRenderer::Begin(go, duration, posIndex, from, to);
}

}  // namespace

void BindTweenLineRenderer(lua_State* L, ScriptContext& context) {
  luabind::Class<TweenLineRenderer>(L, "TweenLineRenderer", "UITweener", context.upvalue())
      .Property("value", luabind::Fn<&TweenLineRenderer::value>,
                luabind::Fn<&TweenLineRenderer::setValue>)
      .Field<&TweenLineRenderer::from>("from")
      .Field<&TweenLineRenderer::to>("to")
      .Field<&TweenLineRenderer::posIndex>("posIndex")
      .Static("Begin", luabind::Fn<&BeginLineRenderer>);
}

}  // namespace script
