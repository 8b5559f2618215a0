#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UISprite.h"

namespace script {

void BindUISprite(lua_State* L, ScriptContext& context) {
  using uikit::UISprite;
  luabind::Class<UISprite>(L, "UISprite", "UIWidget", context.upvalue())
      .Field<&UISprite::spriteName>("spriteName")
      .Field<&UISprite::fillAmount>("fillAmount");
}

}  // namespace script
