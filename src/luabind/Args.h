#pragma once

#include <cstdint>
#include <limits>
#include <lua.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "luabind/ClassInfo.h"
#include "luabind/LuaState.h"
#include "luabind/ObjectRegistry.h"

namespace luabind {

// Arguments by position (from 1), with the conversions every host function uses. None of them
// runs script code; those that fail throw `ScriptError`, so they belong inside a guarded function.

// lua_tostring: strings as they are, numbers in Lua's number format, null for anything else.
inline const char* ReadString(lua_State* L, int index) { return lua_tostring(L, index); }
// Whether the value is a string or a number (numbers count as strings).
inline bool IsString(lua_State* L, int index) { return lua_isstring(L, index) != 0; }
// lua_tonumber: 0 for non-numbers.
inline double ReadNumber(lua_State* L, int index) { return lua_tonumber(L, index); }
// lua_toboolean: nil and false are false, everything else true.
inline bool ReadBoolean(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }
// lua_tointeger: a number truncated toward zero (saturated at the limits of `I`, NaN as 0); 0
// for non-numbers.
template <class I = std::int64_t>
I ReadInteger(lua_State* L, int index) {
  if (!lua_isnumber(L, index)) return 0;
  const double d = lua_tonumber(L, index);
  if (d != d) return 0;
  if (d <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
  if (d >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
  return static_cast<I>(d);
}

// A host object by the general rule: nil, a boolean, a number or a string give no object (the
// plain value stays at `index`); a userdata gives its registry entry, or fails with "GetObj: obj
// not exist" when the registry does not know it; any other value fails with "GetObj: wrong value
// type: <type>". Both failures carry a traceback.
const ObjectRegistry::Entry* ReadObject(lua_State* L, int index);

// A host object of class `T`: nil, or a destroyed engine object, gives null; a userdata of another
// class fails with "GetObj: <T> expected, got <class>", and a value that is no object fails as in
// `ReadObject` (a plain value too). `keep`, when given, receives shared ownership of the object.
template <class T>
T* ReadObjectAs(lua_State* L, int index, std::shared_ptr<void>* keep = nullptr);
// The same for an object that must be there: nil fails with "GetObj: <T> expected, got nil" and a
// destroyed object with "GetObj: the <T> has been destroyed".
template <class T>
T& CheckObjectAs(lua_State* L, int index, std::shared_ptr<void>* keep = nullptr);

// The pairs of a table whose key and value are both strings or numbers, as text, in iteration
// order; each other pair is skipped after logging "SendHttpRequest fields key and value must be
// string!". A value that is not a table gives no pairs.
std::vector<std::pair<std::string, std::string>> ReadStringTable(lua_State* L, int index);

// The value at `index`, whatever its type, referenced in the registry (luaL_ref; nil gives
// LUA_REFNIL). Released with `ReleaseReference`.
int ReadCallback(lua_State* L, int index);

namespace detail {

[[noreturn]] void ThrowUnknownObject();
[[noreturn]] void ThrowNotAnObject(lua_State* L, int index);
[[noreturn]] void ThrowWrongClass(const ClassInfo& expected, const ObjectRegistry::Entry& got);
[[noreturn]] void ThrowMissing(const ClassInfo& expected);
[[noreturn]] void ThrowDestroyed(const ClassInfo& expected);

// The object of `entry` as a `T`, or null when it is of another class.
template <class T>
T* Cast(const ObjectRegistry::Entry& entry) {
  if constexpr (std::is_base_of_v<engine::Object, T>) {
    if (entry.cls == &ClassOf<T>()) return static_cast<T*>(entry.object);
    return entry.object != nullptr ? dynamic_cast<T*>(entry.object) : nullptr;
  } else {
    return entry.cls == &ClassOf<T>() ? static_cast<T*>(entry.hold.get()) : nullptr;
  }
}

template <class T>
T* ReadObjectAs(lua_State* L, int index, bool required, std::shared_ptr<void>* keep) {
  if (const void* userdata = lua_touserdata(L, index)) {
    const ObjectRegistry::Entry* entry = LuaState::From(L)->objects().Find(userdata);
    if (entry == nullptr) ThrowUnknownObject();
    T* object = Cast<T>(*entry);
    if (object == nullptr) ThrowWrongClass(ClassOf<T>(), *entry);
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      if (object->destroyed()) {
        if (required) ThrowDestroyed(ClassOf<T>());
        return nullptr;
      }
    }
    if (keep != nullptr) *keep = entry->hold;
    return object;
  }
  if (lua_isnoneornil(L, index)) {
    if (required) ThrowMissing(ClassOf<T>());
    return nullptr;
  }
  ThrowNotAnObject(L, index);
}

}  // namespace detail

template <class T>
T* ReadObjectAs(lua_State* L, int index, std::shared_ptr<void>* keep) {
  return detail::ReadObjectAs<T>(L, index, false, keep);
}

template <class T>
T& CheckObjectAs(lua_State* L, int index, std::shared_ptr<void>* keep) {
  return *detail::ReadObjectAs<T>(L, index, true, keep);
}

}  // namespace luabind
