/*
 * Exposes uikit::TweenRotation to Lua with UITweener as its base, converting between the Euler
 * angles scripts use and the quaternions that Begin and value work with.
 */
#include "engine/math/Quaternion.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/TweenRotation.h"

namespace script {
namespace {

using uikit::TweenRotation;

// Rotations as Euler angles in degrees.
TweenRotation& BeginRotation(engine::GameObject& go, float duration, engine::Vector3 euler) {
  return TweenRotation::Begin(go, duration, engine::Quaternion::Euler(euler.x, euler.y, euler.z));
}
// The angles are worked out from the quaternion, so they need not match the numbers last written:
// 370 degrees about one axis is the same orientation as 10.
engine::Vector3 RotationValue(const TweenRotation& t) { return t.value().EulerAngles(); }
void SetRotationValue(TweenRotation& t, engine::Vector3 euler) {
  t.setValue(engine::Quaternion::Euler(euler.x, euler.y, euler.z));
}

}  // namespace

void BindTweenRotation(lua_State* L, ScriptContext& context) {
  luabind::Class<TweenRotation>(L, "TweenRotation", "UITweener", context.upvalue())
      .Static("Begin", luabind::Fn<&BeginRotation>)
      .Field<&TweenRotation::from>("from")
      .Field<&TweenRotation::to>("to")
      .Field<&TweenRotation::quaternionLerp>("quaternionLerp")
      .Property("value", luabind::Fn<&RotationValue>, luabind::Fn<&SetRotationValue>);
}

}  // namespace script
