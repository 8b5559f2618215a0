/*
 * Exposes the table layout with a resized background to Lua as UITableResizeBackground, derived
 * from UILayout on the script side. Direction and sorting travel as checked numbers, the children
 * as a list built on each read, and the rest as plain fields.
 */
#include <vector>

#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "ui/UITableResizeBackground.h"

namespace script {
namespace {

using ui::UITableResizeBackground;

// 0 down, 1 up.
int TableDirection(const UITableResizeBackground& t) { return static_cast<int>(t.direction); }
void SetTableDirection(UITableResizeBackground& t, int d) {
  // Only the two known numbers are cast; 2 or -1 leaves the direction as it was.
  if (d == 0 || d == 1) t.direction = static_cast<UITableResizeBackground::Direction>(d);
}
// 0 none, 1 by name, 2 by x, 3 by y descending, 4 custom (by name).
int TableSorting(const UITableResizeBackground& t) { return static_cast<int>(t.sorting); }
void SetTableSorting(UITableResizeBackground& t, int s) {
  if (s >= 0 && s <= 4) t.sorting = static_cast<UITableResizeBackground::Sorting>(s);
}

// Builds a new list in the table's child order, so changing it does not change the table.
std::vector<engine::Transform*> TableChildren(const UITableResizeBackground& t) {
  std::vector<engine::Transform*> items;
  // Children whose pointer is null are skipped, so three children with one null give a list of
  // two, without a gap in the middle.
  for (const auto& child : t.children())
    if (engine::Transform* item = child.get()) items.push_back(item);
  return items;
}

}  // namespace

void BindUITableResizeBackground(lua_State* L, ScriptContext& context) {
  using Table = UITableResizeBackground;
  luabind::Class<Table>(L, "UITableResizeBackground", "UILayout", context.upvalue())
      .Field<&Table::mHeight>("mHeight")
      .Property("children", luabind::Fn<&TableChildren>)
      .Field<&Table::columns>("columns")
      .Property("direction", luabind::Fn<&TableDirection>, luabind::Fn<&SetTableDirection>)
      .Property("sorting", luabind::Fn<&TableSorting>, luabind::Fn<&SetTableSorting>)
      .Field<&Table::hideInactive>("hideInactive")
      .Field<&Table::keepWithinPanel>("keepWithinPanel")
      .Field<&Table::padding>("padding")
      .Field<&Table::center>("center")
      .Field<&Table::sorted>("sorted");
}

}  // namespace script
