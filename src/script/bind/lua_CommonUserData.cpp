/*
 * Opens five value fields of a user-data component to scripts; they are plain fields, so a write
 * goes straight to the member with no setter in between.
 */
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "services/CommonUserData.h"

namespace script {

void BindCommonUserData(lua_State* L, ScriptContext& context) {
  using services::CommonUserData;
  luabind::Class<CommonUserData>(L, "CommonUserData", "Component", context.upvalue())
      .Field<&CommonUserData::strValue>("strValue")
      .Field<&CommonUserData::intValue>("intValue")
      .Field<&CommonUserData::floatValue>("floatValue")
      .Field<&CommonUserData::offsetX>("offsetX")
      .Field<&CommonUserData::offsetY>("offsetY");
}

}  // namespace script
