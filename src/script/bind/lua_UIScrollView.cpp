/*
 * Exposes the scroll view to Lua as UIScrollView: scripts choose the movement mode by number, read
 * the drag state and the panel, and move the content through three methods.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UIPanel.h"
#include "uikit/UIScrollView.h"

namespace script {
namespace {

using uikit::UIScrollView;

// 0 horizontal, 1 vertical, 2 unrestricted, 3 custom.
int ScrollMovement(const UIScrollView& s) { return static_cast<int>(s.movement); }
void SetScrollMovement(UIScrollView& s, int movement) {
  // A number outside 0 to 3 is dropped before the cast, so 4 keeps the current mode instead of
  // storing a value the enum does not name.
  if (movement >= 0 && movement <= 3) s.movement = static_cast<UIScrollView::Movement>(movement);
}
// Gives scripts a form that takes exactly the two amounts, x and y.
void SetScrollDragAmount(UIScrollView& s, float x, float y) { s.SetDragAmount(x, y); }

}  // namespace

void BindUIScrollView(lua_State* L, ScriptContext& context) {
  luabind::Class<UIScrollView>(L, "UIScrollView", "Component", context.upvalue())
      .Property("movement", luabind::Fn<&ScrollMovement>, luabind::Fn<&SetScrollMovement>)
      .Property("isDragging", luabind::Fn<&UIScrollView::isDragging>)
      .Property("panel", luabind::Fn<&UIScrollView::panel>)
      .Method("ResetPosition", luabind::Fn<&UIScrollView::ResetPosition>)
      .Method("SetDragAmount", luabind::Fn<&SetScrollDragAmount>)
      .Method("MoveRelative", luabind::Fn<&UIScrollView::MoveRelative>);
}

}  // namespace script
