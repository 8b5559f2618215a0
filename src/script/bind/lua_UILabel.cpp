#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UILabel.h"

namespace script {
namespace {

using uikit::UILabel;

// 0 automatic (after the pivot's column), 1 left, 2 centre, 3 right; other numbers change nothing.
int LabelAlignment(const UILabel& l) { return static_cast<int>(l.alignment); }
void SetLabelAlignment(UILabel& l, int alignment) {
  if (alignment >= 0 && alignment <= 3) l.alignment = static_cast<UILabel::Alignment>(alignment);
}

}  // namespace

void BindUILabel(lua_State* L, ScriptContext& context) {
  luabind::Class<UILabel>(L, "UILabel", "UIWidget", context.upvalue())
      .Field<&UILabel::text>("text")
      .Field<&UILabel::fontSize>("fontSize")
      .Property("alignment", luabind::Fn<&LabelAlignment>, luabind::Fn<&SetLabelAlignment>);
}

}  // namespace script
