/*
 * Exposes the UI root to Lua as UIRoot: activeHeight can be read and set through the component,
 * while pixelSizeAdjustment has only a getter.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UIRoot.h"

namespace script {

void BindUIRoot(lua_State* L, ScriptContext& context) {
  using uikit::UIRoot;
  luabind::Class<UIRoot>(L, "UIRoot", "Component", context.upvalue())
      .Property("activeHeight", luabind::Fn<&UIRoot::activeHeight>,
                luabind::Fn<&UIRoot::setActiveHeight>)
      .Property("pixelSizeAdjustment", luabind::Fn<&UIRoot::pixelSizeAdjustment>);
}

}  // namespace script
