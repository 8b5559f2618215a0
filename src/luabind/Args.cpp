/*
 * Reads script arguments into host values and raises the errors for object arguments that do not
 * fit. Userdata is looked up by address in the object registry of the state, table pairs are
 * copied out as C++ strings, and a callback becomes a registry reference. The throwing helpers
 * build their messages here, so the templates that read objects by class only have to call them.
 */
#include "luabind/Args.h"

#include "engine/log/Log.h"
#include "luabind/ScriptError.h"

namespace luabind {
namespace {

// Looks at the type without converting, so a numeric key stays a number while lua_next still needs
// it.
bool IsText(lua_State* L, int index) {
  const int type = lua_type(L, index);
  return type == LUA_TSTRING || type == LUA_TNUMBER;
}

}  // namespace

const ObjectRegistry::Entry* ReadObject(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
    case LUA_TBOOLEAN:
    case LUA_TNUMBER:
    case LUA_TSTRING:
      return nullptr;
    case LUA_TUSERDATA:
    case LUA_TLIGHTUSERDATA:
      if (const auto* entry = LuaState::From(L)->objects().Find(lua_touserdata(L, index))) {
        return entry;
      }
      detail::ThrowUnknownObject();
    default:
      detail::ThrowNotAnObject(L, index);
  }
}

std::vector<std::pair<std::string, std::string>> ReadStringTable(lua_State* L, int index) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (!lua_istable(L, index)) return pairs;
  // The pushes below would shift a relative index, so it is made absolute: with 5 values on the
  // stack, -1 becomes 5. Pseudo-indices are left alone.
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  lua_checkstack(L, 4);
  lua_pushnil(L);
  while (lua_next(L, index) != 0) {
    if (IsText(L, -2) && IsText(L, -1)) {
      std::size_t valueLength = 0;
      const char* value = lua_tolstring(L, -1, &valueLength);
      lua_pushvalue(L, -2);  // converting the key itself would confuse lua_next
      std::size_t keyLength = 0;
      const char* key = lua_tolstring(L, -1, &keyLength);
      pairs.emplace_back(std::string(key, keyLength), std::string(value, valueLength));
      // Drops the key copy and the value, leaving the original key on top for the next lua_next.
      lua_pop(L, 2);
    } else {
      engine::Log::Error("SendHttpRequest fields key and value must be string!");
      lua_pop(L, 1);
    }
  }
  return pairs;
}

int ReadCallback(lua_State* L, int index) {
  // luaL_ref pops the value it references, so it gets a copy and the argument keeps its place.
  lua_pushvalue(L, index);
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

namespace detail {

void ThrowUnknownObject() { throw ScriptError("GetObj: obj not exist", true); }

void ThrowNotAnObject(lua_State* L, int index) {
  throw ScriptError(std::string("GetObj: wrong value type: ") + luaL_typename(L, index), true);
}

void ThrowWrongClass(const ClassInfo& expected, const ObjectRegistry::Entry& got) {
  const std::string gotName = got.cls != nullptr && !got.cls->name.empty() ? got.cls->name : "?";
  throw ScriptError("GetObj: " + expected.name + " expected, got " + gotName, true);
}

void ThrowMissing(const ClassInfo& expected) {
  throw ScriptError("GetObj: " + expected.name + " expected, got nil", true);
}

void ThrowDestroyed(const ClassInfo& expected) {
  throw ScriptError("GetObj: the " + expected.name + " has been destroyed", true);
}

}  // namespace detail
}  // namespace luabind
