/*
 * Each push makes a fresh userdata whose address keys a registry entry, and lookups go from that
 * address back to the entry. Two userdata can thus stand for one object, so nil checks and
 * equality go through the entries. An entry whose engine object is destroyed counts as nil.
 */
#include "luabind/Objects.h"

#include "luabind/ClassBuilder.h"
#include "luabind/LuaState.h"

namespace luabind {

void PushObject(lua_State* L, std::shared_ptr<void> hold, engine::Object* object,
                const ClassInfo& cls) {
  if (!hold) {
    lua_pushnil(L);
    return;
  }
  void* userdata = lua_newuserdata(L, 1);
  LuaState::From(L)->objects().Add(userdata, {std::move(hold), object, &cls});
  // Read raw: a strict-globals metamethod must not run (or fail) here.
  lua_pushlstring(L, cls.name.data(), cls.name.size());
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (lua_istable(L, -1)) {
    ClassBuilder::Fill(L, -1);
    lua_setmetatable(L, -2);
  } else {
    lua_pop(L, 1);
  }
}

const ObjectRegistry::Entry* FindObject(lua_State* L, int index) {
  if (!lua_isuserdata(L, index)) return nullptr;
  return LuaState::From(L)->objects().Find(lua_touserdata(L, index));
}

bool IsNil(lua_State* L, int index) {
  const ObjectRegistry::Entry* entry = FindObject(L, index);
  return entry == nullptr || (entry->object != nullptr && entry->object->destroyed());
}

bool SameObject(lua_State* L, int a, int b) {
  const ObjectRegistry::Entry* x = FindObject(L, a);
  const ObjectRegistry::Entry* y = FindObject(L, b);
  const bool xNil = x == nullptr || (x->object != nullptr && x->object->destroyed());
  const bool yNil = y == nullptr || (y->object != nullptr && y->object->destroyed());
  if (xNil || yNil) return xNil && yNil;
  // Compares `hold`, which PushObject requires to be non-null, because `object` is null for
  // classes that are not engine objects.
  return x->hold.get() == y->hold.get();
}

}  // namespace luabind
