/*
 * Lets scripts drive a sprite rotation effect: build its path, start, stop or reset it, and read
 * or write its two state flags. Apart from AddPathRotation, which binds directly, each call goes
 * through a small forwarding function here. The end callback is the one that needs converting,
 * from a Lua function to a std::function.
 */
#include <memory>

#include "luabind/Class.h"
#include "luabind/ScriptCallbackRef.h"
#include "script/bind/ClassBindings.h"
#include "ui/CommonSpriteRotationEffect.h"

namespace script {
namespace {

using ui::CommonSpriteRotationEffect;

bool RotationBegun(CommonSpriteRotationEffect& e) { return e.mIsBegin; }
// Writes the flag alone; StartEffect and Stop are not called, so a script that sets it changes
// nothing else through this path.
void SetRotationBegun(CommonSpriteRotationEffect& e, bool v) { e.mIsBegin = v; }
bool RotationInit(CommonSpriteRotationEffect& e) { return e.mIsInit; }
void SetRotationInit(CommonSpriteRotationEffect& e, bool v) { e.mIsInit = v; }
// Kept only: the effect never calls it.
void RotationEndFunc(CommonSpriteRotationEffect& e, std::shared_ptr<luabind::ScriptCallbackRef> fn) {
  // A null fn gives an empty std::function, since the lambda would call through it untested.
  // Otherwise the captured copy keeps the ScriptCallbackRef alive while the effect holds the
  // function.
  e.RegMoveEndFunc(fn ? std::function<void()>([fn] { fn->Call(); }) : std::function<void()>());
}
void RotationStart(CommonSpriteRotationEffect& e) { e.StartEffect(); }
void RotationBeginPath(CommonSpriteRotationEffect& e) { e.BeginPath(); }
void RotationMovePath(CommonSpriteRotationEffect& e) { e.MovePath(); }
void RotationClear(CommonSpriteRotationEffect& e) { e.ClearPath(); }
void RotationStop(CommonSpriteRotationEffect& e) { e.Stop(); }
void RotationReset(CommonSpriteRotationEffect& e) { e.ResetAll(); }

}  // namespace

void BindCommonSpriteRotationEffect(lua_State* L, ScriptContext& context) {
  luabind::Class<CommonSpriteRotationEffect>(L, "CommonSpriteRotationEffect", "Component",
                                             context.upvalue())
      .Property("mIsBegin", luabind::Fn<&RotationBegun>, luabind::Fn<&SetRotationBegun>)
      .Property("mIsInit", luabind::Fn<&RotationInit>, luabind::Fn<&SetRotationInit>)
      .Method("RegMoveEndFunc", luabind::Fn<&RotationEndFunc>)
      .Method("StartEffect", luabind::Fn<&RotationStart>)
      .Method("AddPathRotation", luabind::Fn<&CommonSpriteRotationEffect::AddPathRotation>)
      .Method("ClearPath", luabind::Fn<&RotationClear>)
      .Method("Stop", luabind::Fn<&RotationStop>)
      .Method("BeginPath", luabind::Fn<&RotationBeginPath>)
      .Method("MovePath", luabind::Fn<&RotationMovePath>)
      .Method("ResetAll", luabind::Fn<&RotationReset>);
}

}  // namespace script
