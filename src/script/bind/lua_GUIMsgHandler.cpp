#include <memory>

#include "luabind/Class.h"
#include "luabind/RegistryRef.h"
#include "script/bind/ClassBindings.h"
#include "script/routing/GUIMsgHandler.h"
#include "script/routing/LuaMsgSink.h"

namespace script {
namespace {

// handler:SetMsgTable(msgTable, instance [, isUI]); isUI is accepted and not used.
int SetMsgTable(lua_State* L) {
  if (!lua_istable(L, 2)) throw luabind::ScriptError("SetMsgTable #2 must be a table", true);
  if (!lua_istable(L, 3)) throw luabind::ScriptError("SetMsgTable #3 must be a table", true);
  // Looked up before any C++ object lives in this frame: the table's __index may raise.
  lua_getfield(L, 2, "onUpdate");
  const bool onUpdate = lua_isfunction(L, -1);
  lua_pop(L, 1);
  std::shared_ptr<void> keep;
  GUIMsgHandler& handler = luabind::CheckObjectAs<GUIMsgHandler>(L, 1, &keep);
  const int tableRef = luabind::Reference(L, 2);
  const int instanceRef = luabind::Reference(L, 3);
  handler.SetSink(std::make_shared<LuaMsgSink>(L, tableRef, instanceRef, onUpdate));
  return 0;
}

}  // namespace

void BindGUIMsgHandler(lua_State* L, ScriptContext& context) {
  luabind::Class<GUIMsgHandler>(L, "GUIMsgHandler", "Component", context.upvalue())
      .Method("SetMsgTable", &luabind::Guarded<&SetMsgTable>)
      .Method("Touch", luabind::Fn<&GUIMsgHandler::Touch>)
      .ReadOnlyField<&GUIMsgHandler::DeltaTime>("DeltaTime");
}

}  // namespace script
