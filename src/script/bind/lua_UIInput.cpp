/*
 * Exposes uikit::UIInput to Lua with Component as its base; value goes through accessors,
 * defaultText is a plain field and isSelected has no setter.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UIInput.h"

namespace script {

void BindUIInput(lua_State* L, ScriptContext& context) {
  using uikit::UIInput;
  luabind::Class<UIInput>(L, "UIInput", "Component", context.upvalue())
      .Property("value", luabind::Fn<&UIInput::value>, luabind::Fn<&UIInput::setValue>)
      .Field<&UIInput::defaultText>("defaultText")
      .Property("isSelected", luabind::Fn<&UIInput::isSelected>)
      .Method("Submit", luabind::Fn<&UIInput::Submit>);
}

}  // namespace script
