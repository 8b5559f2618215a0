/*
 * Opens a vertical grid's padding and running fields and its Reposition method to scripts; unlike
 * the horizontal grid's binding, it offers no alignment.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "ui/CommonVerticalGrid.h"

namespace script {

void BindCommonVerticalGrid(lua_State* L, ScriptContext& context) {
  using ui::CommonVerticalGrid;
  luabind::Class<CommonVerticalGrid>(L, "CommonVerticalGrid", "Component", context.upvalue())
      .Field<&CommonVerticalGrid::padding>("padding")
      .Field<&CommonVerticalGrid::running>("running")
      .Method("Reposition", luabind::Fn<&CommonVerticalGrid::Reposition>);
}

}  // namespace script
