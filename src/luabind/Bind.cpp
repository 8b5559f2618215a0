/*
 * Converts between Lua arrays and C++ vectors for bound functions. Both readers go from 1 to the
 * length of the table and leave the stack as they found it, while the writer leaves one new table
 * on it.
 */
#include "luabind/Bind.h"

namespace luabind {

std::vector<engine::Vector3> Arg<std::vector<engine::Vector3>>::Read(lua_State* L, int index) {
  std::vector<engine::Vector3> points;
  if (!lua_istable(L, index)) return points;
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  const int count = static_cast<int>(lua_objlen(L, index));
  points.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    // Raw access bypasses metamethods, so fetching an element runs no script code.
    lua_rawgeti(L, index, i);
    points.push_back(ReadVector3(L, -1));
    lua_pop(L, 1);
  }
  return points;
}

std::vector<std::string> Arg<std::vector<std::string>>::Read(lua_State* L, int index) {
  std::vector<std::string> texts;
  if (!lua_istable(L, index)) return texts;
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  const int count = static_cast<int>(lua_objlen(L, index));
  texts.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, index, i);
    std::size_t size = 0;
    if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
      const char* text = lua_tolstring(L, -1, &size);
      // Copied before the pop, after which Lua may collect the text. Skipped entries leave no gap:
      // {"a", true, "b"} gives two texts.
      texts.emplace_back(text, size);
    }
    lua_pop(L, 1);
  }
  return texts;
}

int Ret<std::vector<std::string>>::Push(lua_State* L, const std::vector<std::string>& items) {
  lua_createtable(L, static_cast<int>(items.size()), 0);
  int i = 0;
  for (const std::string& item : items) {
    lua_pushlstring(L, item.data(), item.size());
    // Stores from index 1 and pops the string, so the table is back on top.
    lua_rawseti(L, -2, ++i);
  }
  return 1;
}

}  // namespace luabind
