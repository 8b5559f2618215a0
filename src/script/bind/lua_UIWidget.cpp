#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UIWidget.h"

namespace script {
namespace {

using uikit::UIWidget;

// 0 top left, 1 top, 2 top right, 3 left, 4 centre, 5 right, 6 bottom left, 7 bottom, 8 bottom
// right; other numbers change nothing.
int WidgetPivot(const UIWidget& w) { return static_cast<int>(w.pivot); }
void SetWidgetPivot(UIWidget& w, int pivot) {
  if (pivot >= 0 && pivot <= 8) w.pivot = static_cast<UIWidget::Pivot>(pivot);
}

}  // namespace

void BindUIWidget(lua_State* L, ScriptContext& context) {
  luabind::Class<UIWidget>(L, "UIWidget", "Component", context.upvalue())
      .Field<&UIWidget::width>("width")
      .Field<&UIWidget::height>("height")
      .Field<&UIWidget::depth>("depth")
      .Field<&UIWidget::color>("color")
      .Property("pivot", luabind::Fn<&WidgetPivot>, luabind::Fn<&SetWidgetPivot>)
      .Property("alpha", luabind::Fn<&UIWidget::alpha>, luabind::Fn<&UIWidget::setAlpha>)
      .Property("isVisible", luabind::Fn<&UIWidget::isVisible>)
      .Method("SetDimensions", luabind::Fn<&UIWidget::SetDimensions>);
}

}  // namespace script
