/*
 * Exposes the oval texture mask component to Lua. Its switch, radii, softness and centre are bound
 * directly to the data members, so assigning one runs no wrapper here; Apply is a separate method
 * the script can call.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "ui/render/TextureMask_Oval.h"

namespace script {

void BindTextureMask_Oval(lua_State* L, ScriptContext& context) {
  using ui::TextureMask_Oval;
  luabind::Class<TextureMask_Oval>(L, "TextureMask_Oval", "Component", context.upvalue())
      .Field<&TextureMask_Oval::Running>("Running")
      .Field<&TextureMask_Oval::RadiusX>("RadiusX")
      .Field<&TextureMask_Oval::RadiusY>("RadiusY")
      .Field<&TextureMask_Oval::Softness>("Softness")
      .Field<&TextureMask_Oval::CenterX>("CenterX")
      .Field<&TextureMask_Oval::CenterY>("CenterY")
      .Method("Apply", luabind::Fn<&TextureMask_Oval::Apply>);
}

}  // namespace script
