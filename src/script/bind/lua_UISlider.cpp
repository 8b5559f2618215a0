#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UISlider.h"

namespace script {

// A slider is a progress bar that the finger moves; scripts see the bar's members.
void BindUISlider(lua_State* L, ScriptContext& context) {
  luabind::Class<uikit::UISlider>(L, "UISlider", "UIProgressBar", context.upvalue());
}

}  // namespace script
