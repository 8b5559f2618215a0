/*
 * Exposes ui::TweenUVAnim to Lua with UITweener as its base, passing the animation type as a plain
 * number. TweenUVAnim itself decides which numbers it accepts, and a refusal, reported as false,
 * is turned into a ScriptError.
 */
#include <string>

#include "luabind/Class.h"
#include "luabind/ScriptError.h"
#include "script/bind/ClassBindings.h"
#include "ui/TweenUVAnim.h"

namespace script {
namespace {

using ui::TweenUVAnim;

int UVAnimType(TweenUVAnim& t) { return static_cast<int>(t.mUVAnimType); }
// Serves both the mUVAnimType property and the SetAnimType method, so an assignment raises the
// same error as a call. The range is not repeated here, which leaves SetAnimType as the one place
// to change when types are added.
void SetUVAnimType(TweenUVAnim& t, int type) {
  if (!t.SetAnimType(type))
    throw luabind::ScriptError("TweenUVAnim: no such animation type: " + std::to_string(type));
}
void SetUVAttrVal(TweenUVAnim& t, int attr, float val) {
  if (!t.SetAttrVal(attr, val))
    throw luabind::ScriptError("TweenUVAnim: no such animation type: " + std::to_string(attr));
}
void UVStartToCurrent(TweenUVAnim& t) { t.SetStartToCurrentValue(); }
void UVEndToCurrent(TweenUVAnim& t) { t.SetEndToCurrentValue(); }
TweenUVAnim* BeginUVAnim(engine::GameObject& go, float duration, float val) {
  return &TweenUVAnim::Begin(go, duration, val);
}

}  // namespace

void BindTweenUVAnim(lua_State* L, ScriptContext& context) {
  luabind::Class<TweenUVAnim>(L, "TweenUVAnim", "UITweener", context.upvalue())
      .Property("value", luabind::Fn<&TweenUVAnim::value>, luabind::Fn<&TweenUVAnim::setValue>)
      .Field<&TweenUVAnim::from>("from")
      .Field<&TweenUVAnim::to>("to")
      .Property("mUVAnimType", luabind::Fn<&UVAnimType>, luabind::Fn<&SetUVAnimType>)
      .Method("SetAnimType", luabind::Fn<&SetUVAnimType>)
      .Method("SetAttrVal", luabind::Fn<&SetUVAttrVal>)
      .Method("SetStartToCurrentValue", luabind::Fn<&UVStartToCurrent>)
      .Method("SetEndToCurrentValue", luabind::Fn<&UVEndToCurrent>)
      .Static("Begin", luabind::Fn<&BeginUVAnim>);
}

}  // namespace script
