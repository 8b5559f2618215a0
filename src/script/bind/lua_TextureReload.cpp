/*
 * Exposes the TextureReload component to Lua through three directly bound fields: the bundle name,
 * the asset name and the isNeed flag.
 */
#include "luabind/Class.h"
#include "resources/TextureReload.h"
#include "script/bind/ClassBindings.h"

namespace script {

void BindTextureReload(lua_State* L, ScriptContext& context) {
  using resources::TextureReload;
  luabind::Class<TextureReload>(L, "TextureReload", "Component", context.upvalue())
      .Field<&TextureReload::assetbundleName>("assetbundleName")
      .Field<&TextureReload::assetName>("assetName")
      .Field<&TextureReload::isNeed>("isNeed");
}

}  // namespace script
