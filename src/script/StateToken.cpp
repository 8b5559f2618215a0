#include "script/StateToken.h"

#include <exception>
#include <lua.hpp>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "luabind/wLua.h"

namespace script {
namespace {

// Its address is the registry key of the token userdata.
const char kRegistryKey = 0;

struct Handlers {
  std::vector<std::pair<int, StateToken::CloseHandler>> entries;
  int nextId = 1;
};

Handlers& CloseHandlers() {
  static Handlers handlers;
  return handlers;
}

// Pushes the registry entry under the key: the token userdata, or nil.
void PushEntry(lua_State* L) {
  lua_pushlightuserdata(L, const_cast<char*>(&kRegistryKey));
  lua_rawget(L, LUA_REGISTRYINDEX);
}

// The finalizer of the token userdata: runs when the state closes (it is anchored in the
// registry until then).
int OnClose(lua_State* L) {
  const StateToken::Token token = lua_touserdata(L, 1);
  // Copied: a handler may remove itself.
  const auto entries = CloseHandlers().entries;
  for (const auto& [id, handler] : entries) {
    try {
      handler(token);
    } catch (const std::exception& e) {
      engine::Log::Error(e.what());
    }
  }
  return 0;
}

}  // namespace

StateToken::Token StateToken::Of(lua_State* L) {
  PushEntry(L);
  if (lua_isuserdata(L, -1)) {
    const Token token = lua_touserdata(L, -1);
    lua_pop(L, 1);
    return token;
  }
  lua_pop(L, 1);
  const Token token = lua_newuserdata(L, 1);
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, &OnClose);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  lua_pushlightuserdata(L, const_cast<char*>(&kRegistryKey));
  lua_insert(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
  return token;
}

StateToken::Token StateToken::Current() {
  if (!luabind::wLua::L) return nullptr;
  lua_State* L = luabind::wLua::L->Raw();
  PushEntry(L);
  const Token token = lua_isuserdata(L, -1) ? lua_touserdata(L, -1) : nullptr;
  lua_pop(L, 1);
  return token;
}

int StateToken::AddCloseHandler(CloseHandler handler) {
  Handlers& handlers = CloseHandlers();
  const int id = handlers.nextId++;
  handlers.entries.emplace_back(id, std::move(handler));
  return id;
}

void StateToken::RemoveCloseHandler(int id) {
  std::erase_if(CloseHandlers().entries, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace script
