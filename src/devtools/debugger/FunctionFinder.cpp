/*
 * Walks the values of a Lua state depth first and collects the script functions whose file and
 * first line the caller asks for. Find starts Visit at the registry, then at the globals. Visit
 * calls itself for what a value holds and skips values it has already seen, and Lines reads the
 * lines with code of each match.
 */
#include "devtools/debugger/FunctionFinder.h"

#include <algorithm>

namespace devtools {

std::vector<int> FunctionFinder::Lines(lua_State* L, lua_Debug& ar) {
  std::vector<int> lines;
  if (lua_getinfo(L, ">L", &ar) == 0 || !lua_istable(L, -1)) {
    lua_pop(L, 1);
    return lines;
  }
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    if (lua_type(L, -2) == LUA_TNUMBER) lines.push_back(static_cast<int>(lua_tointeger(L, -2)));
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<FunctionFinder::Found> FunctionFinder::Find(lua_State* L) {
  visited_.clear();
  found_.clear();
  // A table on the way down holds three slots (itself, a key and its value) while the key's copy
  // is visited, hence three a level.
  lua_checkstack(L, kMaxDepth * 3 + 10);
  lua_pushvalue(L, LUA_REGISTRYINDEX);
  Visit(L, 0);
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  Visit(L, 0);
  visited_.clear();
  return std::move(found_);
}

// Visits the value on top and pops it.
void FunctionFinder::Visit(lua_State* L, int depth) {
  const int type = lua_type(L, -1);
  // The insert comes last, so a value turned away for its depth stays unmarked and a shorter path
  // can still visit it.
  if ((type != LUA_TTABLE && type != LUA_TFUNCTION && type != LUA_TUSERDATA) ||
      depth > kMaxDepth || visited_.size() >= kMaxVisited ||
      !visited_.insert(lua_topointer(L, -1)).second) {
    lua_pop(L, 1);
    return;
  }
  if (lua_getmetatable(L, -1) != 0) Visit(L, depth + 1);
  if (type == LUA_TTABLE) {
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
      lua_pushvalue(L, -2);
      Visit(L, depth + 1);  // the key
      Visit(L, depth + 1);  // the value
    }
  } else if (type == LUA_TFUNCTION) {
    for (int i = 1; lua_getupvalue(L, -1, i) != nullptr; ++i) Visit(L, depth + 1);
    lua_getfenv(L, -1);
    Visit(L, depth + 1);
    lua_Debug ar;
    lua_pushvalue(L, -1);
    lua_getinfo(L, ">S", &ar);
    if (ar.what[0] != 'C') {
      std::string path = map_.PathOf(ar.source);
      if (!path.empty() && wanted_(path, ar.linedefined)) {
        lua_pushvalue(L, -1);
        found_.push_back({std::move(path), ar.linedefined, ar.lastlinedefined, Lines(L, ar)});
      }
    }
  } else {
    lua_getfenv(L, -1);
    Visit(L, depth + 1);
  }
  lua_pop(L, 1);
}

}  // namespace devtools
