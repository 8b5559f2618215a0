/*
 * Exposes the toggle to Lua as UIToggle, with value going through the component's getter and
 * setter and group bound as a plain field.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UIToggle.h"

namespace script {

void BindUIToggle(lua_State* L, ScriptContext& context) {
  using uikit::UIToggle;
  luabind::Class<UIToggle>(L, "UIToggle", "Component", context.upvalue())
      .Property("value", luabind::Fn<&UIToggle::value>, luabind::Fn<&UIToggle::setValue>)
      .Field<&UIToggle::group>("group");
}

}  // namespace script
