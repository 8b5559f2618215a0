/*
 * Exposes uikit::UIButton to Lua with Component as its base, offering just isEnabled through its
 * getter and setter.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UIButton.h"

namespace script {

void BindUIButton(lua_State* L, ScriptContext& context) {
  using uikit::UIButton;
  luabind::Class<UIButton>(L, "UIButton", "Component", context.upvalue())
      .Property("isEnabled", luabind::Fn<&UIButton::isEnabled>, luabind::Fn<&UIButton::setIsEnabled>);
}

}  // namespace script
