/*
 * Exposes ui::UIBoundsAnchor to Lua with Component as its base. Side and pivot cross as numbers
 * checked before they reach the enum fields, the object references cross as pointers taken from
 * the anchor's handles, and the remaining settings are bound directly.
 */
#include <string>

#include "engine/render/Camera.h"
#include "luabind/Class.h"
#include "luabind/ScriptError.h"
#include "script/bind/ClassBindings.h"
#include "ui/UIBoundsAnchor.h"

namespace script {
namespace {

using ui::UIBoundsAnchor;

// Sides and pivots are numbers 0..8.
int CheckedPoint(int n, const char* what) {
  // The check has to come before the cast, since static_cast would take any int. With n = 9 and
  // what = "side" the message is "UIBoundsAnchor: no such side: 9".
  if (n < 0 || n > 8)
    throw luabind::ScriptError(std::string("UIBoundsAnchor: no such ") + what + ": " +
                               std::to_string(n));
  // Returning n unchanged lets the setters nest the check inside the cast. A throw leaves before
  // the assignment, so the anchor keeps its old side or pivot.
  return n;
}

int AnchorSide(UIBoundsAnchor& a) { return static_cast<int>(a.side); }
void SetAnchorSide(UIBoundsAnchor& a, int n) {
  a.side = static_cast<UIBoundsAnchor::Side>(CheckedPoint(n, "side"));
}
int AnchorPivot(UIBoundsAnchor& a) { return static_cast<int>(a.boundsPivot); }
void SetAnchorPivot(UIBoundsAnchor& a, int n) {
  a.boundsPivot = static_cast<uikit::UIWidget::Pivot>(CheckedPoint(n, "pivot"));
}
// get() turns the stored handle into the raw pointer the binding passes on. The camera and widget
// getters below work the same way.
engine::GameObject* AnchorContainer(UIBoundsAnchor& a) { return a.container.get(); }
void SetAnchorContainer(UIBoundsAnchor& a, engine::GameObject* go) { a.container = go; }
engine::Camera* AnchorCamera(UIBoundsAnchor& a) { return a.uiCamera.get(); }
void SetAnchorCamera(UIBoundsAnchor& a, engine::Camera* c) { a.uiCamera = c; }
uikit::UIWidget* AnchorWidgetContainer(UIBoundsAnchor& a) { return a.widgetContainer.get(); }
void SetAnchorWidgetContainer(UIBoundsAnchor& a, uikit::UIWidget* w) { a.widgetContainer = w; }

}  // namespace

void BindUIBoundsAnchor(lua_State* L, ScriptContext& context) {
  luabind::Class<UIBoundsAnchor>(L, "UIBoundsAnchor", "Component", context.upvalue())
      .Property("side", luabind::Fn<&AnchorSide>, luabind::Fn<&SetAnchorSide>)
      .Property("boundsPivot", luabind::Fn<&AnchorPivot>, luabind::Fn<&SetAnchorPivot>)
      .Property("container", luabind::Fn<&AnchorContainer>, luabind::Fn<&SetAnchorContainer>)
      .Property("uiCamera", luabind::Fn<&AnchorCamera>, luabind::Fn<&SetAnchorCamera>)
      .Property("widgetContainer", luabind::Fn<&AnchorWidgetContainer>,
                luabind::Fn<&SetAnchorWidgetContainer>)
      .Field<&UIBoundsAnchor::runOnlyOnce>("runOnlyOnce")
      .Field<&UIBoundsAnchor::relativeOffset>("relativeOffset")
      .Field<&UIBoundsAnchor::pixelOffset>("pixelOffset");
}

}  // namespace script
