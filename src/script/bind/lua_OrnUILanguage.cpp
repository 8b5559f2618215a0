/*
 * Exposes the OrnUILanguage component to Lua as three plain fields, read and written directly on
 * the component with no wrapper functions between.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "script/OrnUILanguage.h"

namespace script {

void BindOrnUILanguage(lua_State* L, ScriptContext& context) {
  luabind::Class<OrnUILanguage>(L, "OrnUILanguage", "Component", context.upvalue())
      .Field<&OrnUILanguage::isNeed>("isNeed")
      .Field<&OrnUILanguage::zh_cnKey>("zh_cnKey")
      .Field<&OrnUILanguage::strInputDefault>("strInputDefault");
}

}  // namespace script
