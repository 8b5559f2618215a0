/*
 * Converts between a notification list and a Lua value. Set wraps each Lua function in a
 * ScriptCall inside an EventDelegate, and Push finds those entries again by that callback type, so
 * both must use the same type. Assigning nil or an array also drops entries the host added;
 * assigning one function keeps them.
 */
#include "script/bind/ScriptDelegates.h"

#include <memory>
#include <string>
#include <vector>

#include "luabind/ScriptCallbackRef.h"
#include "luabind/ScriptError.h"

namespace script {
namespace {

// The callback of an entry a script added: kept as this type so that it can be read back.
struct ScriptCall {
  std::shared_ptr<luabind::ScriptCallbackRef> fn;
  void operator()() const { fn->Call(); }
};

uikit::EventDelegate Entry(std::shared_ptr<luabind::ScriptCallbackRef> fn) {
  return uikit::EventDelegate(ScriptCall{std::move(fn)});
}

}  // namespace

int ScriptDelegates::Push(lua_State* L, const uikit::EventDelegateList& list) {
  lua_newtable(L);
  int n = 0;
  for (const uikit::EventDelegate& entry : list) {
    // target gives null when the callback holds another type, which is how host entries are told
    // apart.
    const auto* call = entry.callback().target<ScriptCall>();
    // Entries of a state that has closed stand for nothing in this one.
    if (call == nullptr || !entry.isValid() || call->fn->state() == nullptr) continue;
    lua_rawgeti(L, LUA_REGISTRYINDEX, call->fn->ref());
    // n counts only the kept entries, so the array has no holes.
    lua_rawseti(L, -2, ++n);
  }
  return 1;
}

void ScriptDelegates::Set(lua_State* L, int index, uikit::EventDelegateList& list,
                          std::string_view property) {
  // Made absolute because the loop below pushes onto the stack: with five values, -1 becomes 5.
  // Pseudo-indices stay as they are.
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  if (lua_isnil(L, index)) {
    list.clear();
    return;
  }
  if (lua_isfunction(L, index)) {
    uikit::EventDelegate::Add(list, Entry(luabind::ScriptCallbackRef::FromFunction(L, index)));
    return;
  }
  if (!lua_istable(L, index)) {
    throw luabind::ScriptError(std::string(property) +
                               ": expected a function, an array of functions or nil, got " +
                               luaL_typename(L, index));
  }
  // Collected aside, so a bad item throws before the list is changed.
  std::vector<uikit::EventDelegate> entries;
  const int count = static_cast<int>(lua_objlen(L, index));
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, index, i);
    std::shared_ptr<luabind::ScriptCallbackRef> fn = luabind::ScriptCallbackRef::FromFunction(L, -1);
    lua_pop(L, 1);
    if (!fn) {
      throw luabind::ScriptError(std::string(property) + ": item " + std::to_string(i) +
                                 " of the array is not a function");
    }
    entries.push_back(Entry(std::move(fn)));
  }
  list = std::move(entries);
}

}  // namespace script
