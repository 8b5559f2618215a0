/*
 * Exposes the widget base to Lua as UIWidget: size, depth and color are plain fields, alpha goes
 * through the component's getter and setter, and isVisible can only be read. UISprite and
 * UITexture name this class as their base.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UIWidget.h"

namespace script {

void BindUIWidget(lua_State* L, ScriptContext& context) {
  using uikit::UIWidget;
  luabind::Class<UIWidget>(L, "UIWidget", "Component", context.upvalue())
      .Field<&UIWidget::width>("width")
      .Field<&UIWidget::height>("height")
      .Field<&UIWidget::depth>("depth")
      .Field<&UIWidget::color>("color")
      .Property("alpha", luabind::Fn<&UIWidget::alpha>, luabind::Fn<&UIWidget::setAlpha>)
      .Property("isVisible", luabind::Fn<&UIWidget::isVisible>)
      .Method("SetDimensions", luabind::Fn<&UIWidget::SetDimensions>);
}

}  // namespace script
