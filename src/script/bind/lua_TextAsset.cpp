/*
 * Exposes text assets to Lua as "TextAsset", with the content as a read-only property named text.
 */
#include "engine/resources/TextAsset.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {

void BindTextAsset(lua_State* L, ScriptContext& context) {
  using engine::TextAsset;
  luabind::Class<TextAsset>(L, "TextAsset", "Object", context.upvalue())
      .Property("text", luabind::Fn<&TextAsset::text>);
}

}  // namespace script
