/*
 * Opens a horizontal grid to scripts: padding and running are plain fields, Reposition binds
 * directly, and alignment crosses as a checked integer.
 */
#include <string>

#include "luabind/Class.h"
#include "luabind/ScriptError.h"
#include "script/bind/ClassBindings.h"
#include "ui/CommonHorizontalGrid.h"

namespace script {
namespace {

using ui::CommonHorizontalGrid;

// The toolkit's text alignments: 0 automatic, 1 left, 2 centre, 3 right.
int RowAlignment(CommonHorizontalGrid& g) { return static_cast<int>(g.alignment); }
void SetRowAlignment(CommonHorizontalGrid& g, int n) {
  // Tested before the cast, because static_cast would let an unnamed value such as 4 or -1 through
  // to the grid. On the throw, the old alignment stays in place.
  if (n < 0 || n > 3)
    throw luabind::ScriptError("CommonHorizontalGrid: no such alignment: " + std::to_string(n));
  g.alignment = static_cast<uikit::UILabel::Alignment>(n);
}

}  // namespace

void BindCommonHorizontalGrid(lua_State* L, ScriptContext& context) {
  luabind::Class<CommonHorizontalGrid>(L, "CommonHorizontalGrid", "Component", context.upvalue())
      .Field<&CommonHorizontalGrid::padding>("padding")
      .Property("alignment", luabind::Fn<&RowAlignment>, luabind::Fn<&SetRowAlignment>)
      .Field<&CommonHorizontalGrid::running>("running")
      .Method("Reposition", luabind::Fn<&CommonHorizontalGrid::Reposition>);
}

}  // namespace script
