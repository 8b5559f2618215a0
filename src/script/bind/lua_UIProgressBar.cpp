/*
 * Exposes the progress bar to Lua as UIProgressBar: value goes through the component's getter and
 * setter, while numberOfSteps is bound as a plain field.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UIProgressBar.h"

namespace script {

void BindUIProgressBar(lua_State* L, ScriptContext& context) {
  using uikit::UIProgressBar;
  luabind::Class<UIProgressBar>(L, "UIProgressBar", "Component", context.upvalue())
      .Property("value", luabind::Fn<&UIProgressBar::value>, luabind::Fn<&UIProgressBar::setValue>)
      .Field<&UIProgressBar::numberOfSteps>("numberOfSteps");
}

}  // namespace script
