/*
 * Exposes uikit::UIPanel to Lua with Component as its base; alpha goes through accessors, clipping
 * crosses as a number, and depth, order and clip region are plain fields.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UIPanel.h"

namespace script {
namespace {

using uikit::UIPanel;

// 0 none, 3 soft clip, 4 constrain without clipping; other numbers read as none.
int PanelClipping(const UIPanel& p) { return static_cast<int>(p.clipping); }
void SetPanelClipping(UIPanel& p, int clipping) {
  // Only 3 and 4 are cast; the rest become None, so no unlisted value enters the enum. Writing 1
  // to a soft-clipped panel therefore turns clipping off, where UIList's direction setter would
  // keep the old value.
  p.clipping = (clipping == 3 || clipping == 4) ? static_cast<UIPanel::Clipping>(clipping)
                                                : UIPanel::Clipping::None;
}
float PanelAlpha(const UIPanel& p) { return p.alpha(); }
void SetPanelAlpha(UIPanel& p, float alpha) { p.setAlpha(alpha); }

}  // namespace

void BindUIPanel(lua_State* L, ScriptContext& context) {
  luabind::Class<UIPanel>(L, "UIPanel", "Component", context.upvalue())
      .Field<&UIPanel::depth>("depth")
      .Field<&UIPanel::sortingOrder>("sortingOrder")
      .Property("alpha", luabind::Fn<&PanelAlpha>, luabind::Fn<&SetPanelAlpha>)
      .Property("clipping", luabind::Fn<&PanelClipping>, luabind::Fn<&SetPanelClipping>)
      .Field<&UIPanel::baseClipRegion>("baseClipRegion")
      .Field<&UIPanel::clipOffset>("clipOffset")
      .Field<&UIPanel::clipSoftness>("clipSoftness");
}

}  // namespace script
