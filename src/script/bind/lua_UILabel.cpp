/*
 * Exposes uikit::UILabel to Lua with UIWidget as its base, binding text and fontSize as plain
 * fields.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UILabel.h"

namespace script {

void BindUILabel(lua_State* L, ScriptContext& context) {
  using uikit::UILabel;
  luabind::Class<UILabel>(L, "UILabel", "UIWidget", context.upvalue())
      .Field<&UILabel::text>("text")
      .Field<&UILabel::fontSize>("fontSize");
}

}  // namespace script
