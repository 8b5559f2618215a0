/*
 * Exposes ui::TweenSpriteRenderAlpha to Lua with UITweener as its base. Scripts can start a tween
 * with Begin, then adjust its ends directly or set them from the current value.
 */
#include "engine/render/SpriteRenderer.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "ui/TweenSpriteRenderAlpha.h"

namespace script {
namespace {

using ui::TweenSpriteRenderAlpha;

void RenderAlphaStartToCurrent(TweenSpriteRenderAlpha& t) { t.SetStartToCurrentValue(); }
void RenderAlphaEndToCurrent(TweenSpriteRenderAlpha& t) { t.SetEndToCurrentValue(); }
// Takes one alpha only, so a script that needs its own start as well sets from on the returned
// tween.
TweenSpriteRenderAlpha* BeginRenderAlpha(engine::GameObject& go, float duration, float alpha) {
  return &TweenSpriteRenderAlpha::Begin(go, duration, alpha);
}

}  // namespace

// cachedRender is given a getter and no setter, so scripts can read the renderer but not replace
// it here.
void BindTweenSpriteRenderAlpha(lua_State* L, ScriptContext& context) {
  luabind::Class<TweenSpriteRenderAlpha>(L, "TweenSpriteRenderAlpha", "UITweener",
                                         context.upvalue())
      .Property("cachedRender", luabind::Fn<&TweenSpriteRenderAlpha::cachedRender>)
      .Property("value", luabind::Fn<&TweenSpriteRenderAlpha::value>,
                luabind::Fn<&TweenSpriteRenderAlpha::setValue>)
      .Field<&TweenSpriteRenderAlpha::from>("from")
      .Field<&TweenSpriteRenderAlpha::to>("to")
      .Method("SetStartToCurrentValue", luabind::Fn<&RenderAlphaStartToCurrent>)
      .Method("SetEndToCurrentValue", luabind::Fn<&RenderAlphaEndToCurrent>)
      .Static("Begin", luabind::Fn<&BeginRenderAlpha>);
}

}  // namespace script
