/*
 * Exposes ui::UILayout to Lua with Component as its base; unlike UIGrid's plain field,
 * repositionNow is written through setRepositionNow, so the setter's code runs on assignment.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "ui/UILayout.h"

namespace script {
namespace {

void SetRepositionNow(ui::UILayout& layout, bool now) { layout.setRepositionNow(now); }

}  // namespace

void BindUILayout(lua_State* L, ScriptContext& context) {
  luabind::Class<ui::UILayout>(L, "UILayout", "Component", context.upvalue())
      .Property("repositionNow", luabind::Fn<&ui::UILayout::repositionNow>,
                luabind::Fn<&SetRepositionNow>)
      .Method("Reposition", luabind::Fn<&ui::UILayout::Reposition>);
}

}  // namespace script
