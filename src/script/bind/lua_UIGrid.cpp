/*
 * Exposes uikit::UIGrid to Lua with Component as its base; scripts set the cell sizes and options
 * as plain fields, then call Reposition or set repositionNow.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UIGrid.h"

namespace script {

void BindUIGrid(lua_State* L, ScriptContext& context) {
  using uikit::UIGrid;
  luabind::Class<UIGrid>(L, "UIGrid", "Component", context.upvalue())
      .Field<&UIGrid::cellWidth>("cellWidth")
      .Field<&UIGrid::cellHeight>("cellHeight")
      .Field<&UIGrid::maxPerLine>("maxPerLine")
      .Field<&UIGrid::hideInactive>("hideInactive")
      .Field<&UIGrid::repositionNow>("repositionNow")
      .Method("Reposition", luabind::Fn<&UIGrid::Reposition>);
}

}  // namespace script
