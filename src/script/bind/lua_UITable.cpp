/*
 * Exposes the table layout to Lua as UITable: its settings and the repositionNow flag are plain
 * fields, and Reposition calls the component's own method directly.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UITable.h"

namespace script {

void BindUITable(lua_State* L, ScriptContext& context) {
  using uikit::UITable;
  luabind::Class<UITable>(L, "UITable", "Component", context.upvalue())
      .Field<&UITable::columns>("columns")
      .Field<&UITable::padding>("padding")
      .Field<&UITable::hideInactive>("hideInactive")
      .Field<&UITable::repositionNow>("repositionNow")
      .Method("Reposition", luabind::Fn<&UITable::Reposition>);
}

}  // namespace script
