/*
 * Delivers handler messages to functions in a Lua table. Call looks the function up by key, pushes
 * the script instance, the sender and the extras, and runs it. The Lua state is held through a
 * weak handle that is locked before each use, and Call leaves the stack at the height it found.
 */
#include "script/routing/LuaMsgSink.h"

#include <string>

#include "luabind/Objects.h"
#include "luabind/RegistryRef.h"
#include "luabind/ScriptVectors.h"
#include "luabind/wLua.h"
#include "uikit/UIInput.h"

namespace script {
namespace {

// (table, "<key>Obj", "<key>") -> function or nil, whether it is the "Obj" form. Run through the
// protected call: a table's __index may fail.
int LookUp(lua_State* L) {
  // lua_gettable replaces the key on top with the value found, so a copy is pushed and the
  // arguments stay at 1 to 3.
  lua_pushvalue(L, 2);
  lua_gettable(L, 1);
  if (!lua_isnil(L, -1)) {
    lua_pushboolean(L, 1);
    return 2;
  }
  lua_pop(L, 1);
  lua_pushvalue(L, 3);
  lua_gettable(L, 1);
  // The value below the flag may still be nil here; Call checks for that.
  lua_pushboolean(L, 0);
  return 2;
}

void PushArg(lua_State* L, const UIMsgArg& arg) {
  std::visit(
      [L](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, bool>) {
          lua_pushboolean(L, v);
        } else if constexpr (std::is_same_v<V, float>) {
          lua_pushnumber(L, v);
        } else if constexpr (std::is_same_v<V, std::string>) {
          lua_pushlstring(L, v.data(), v.size());
        } else if constexpr (std::is_same_v<V, engine::Vector2>) {
          luabind::PushVector2(L, v);
        } else {
          // Serves both reference types, the scene object and the text input.
          luabind::PushObject(L, v.get());
        }
      },
      arg);
}

}  // namespace

LuaMsgSink::LuaMsgSink(lua_State* L, int tableRef, int instanceRef, bool onUpdate)
    : state_(luabind::LuaState::From(L)->handle()),
      tableRef_(tableRef),
      instanceRef_(instanceRef),
      onUpdate_(onUpdate) {}

LuaMsgSink::~LuaMsgSink() {
  // Only while a state is open, and only in the one the references came from.
  luabind::LuaState* state = this->state();
  if (state == nullptr || !luabind::wLua::L) return;
  if (luabind::wLua::L.get() != state) return;
  luabind::ReleaseReference(state->Raw(), tableRef_);
  luabind::ReleaseReference(state->Raw(), instanceRef_);
}

luabind::LuaState* LuaMsgSink::state() const {
  const auto held = state_.lock();
  return held ? *held : nullptr;
}

void LuaMsgSink::Call(std::string_view key, engine::GameObject& sender,
                      std::span<const UIMsgArg> extras) {
  luabind::LuaState* state = this->state();
  if (state == nullptr) return;
  lua_State* L = state->Raw();
  const int top = lua_gettop(L);
  // Six slots beyond the extras cover the four values of the lookup, and later the function,
  // instance and sender. With two extras, eight are reserved and five are filled by the arguments
  // and function at the call.
  if (!lua_checkstack(L, static_cast<int>(extras.size()) + 6)) return;
  const std::string objKey = std::string(key) + "Obj";
  lua_pushcfunction(L, &LookUp);
  luabind::PushReference(L, tableRef_);
  lua_pushlstring(L, objKey.data(), objKey.size());
  lua_pushlstring(L, key.data(), key.size());
  // The results lie as function at -2 and flag at -1. A failed lookup is tested first, since then
  // those two results are not there to read.
  if (!state->PCall(3, 2) || lua_isnil(L, -2)) {
    lua_settop(L, top);
    return;
  }
  const bool withObject = lua_toboolean(L, -1) != 0;
  // The flag has to go so that the function lies directly below its arguments, as a Lua call
  // requires.
  lua_pop(L, 1);
  luabind::PushReference(L, instanceRef_);
  if (withObject) {
    luabind::PushObject(L, &sender);
  } else {
    lua_pushlstring(L, sender.name().data(), sender.name().size());
  }
  for (const UIMsgArg& arg : extras) PushArg(L, arg);
  // The two added to the extras are the instance and the sender.
  state->Call(static_cast<int>(extras.size()) + 2);
  lua_settop(L, top);
}

}  // namespace script
