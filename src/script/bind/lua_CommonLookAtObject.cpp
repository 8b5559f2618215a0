/*
 * Lets scripts read and replace the target transform of a look-at component.
 */
#include "engine/scene/Transform.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "ui/CommonLookAtObject.h"

namespace script {
namespace {

using ui::CommonLookAtObject;

// The member is a handle rather than a bare pointer, so get() unwraps it for Lua; the setter
// assigns the raw pointer back to it.
engine::Transform* LookTarget(CommonLookAtObject& c) { return c.lookAtTarget.get(); }
void SetLookTarget(CommonLookAtObject& c, engine::Transform* t) { c.lookAtTarget = t; }

}  // namespace

void BindCommonLookAtObject(lua_State* L, ScriptContext& context) {
  luabind::Class<CommonLookAtObject>(L, "CommonLookAtObject", "Component", context.upvalue())
      .Property("lookAtTarget", luabind::Fn<&LookTarget>, luabind::Fn<&SetLookTarget>);
}

}  // namespace script
