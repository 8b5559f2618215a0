#pragma once

#include <lua.hpp>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "luabind/ClassInfo.h"
#include "luabind/ObjectRegistry.h"

namespace luabind {

// Pushes a new full userdata standing for `hold`, recorded in the state's object registry, with
// the metatable held by the global named `cls.name` (none when that global is not a table). A
// null `hold` pushes nil. `object` is the same object when it is an engine object.
void PushObject(lua_State* L, std::shared_ptr<void> hold, engine::Object* object,
                const ClassInfo& cls);

// An engine object, as the script class of its runtime type when that is bound, else as its
// nearest bound base's, else as "Object". Destroyed objects are pushed too; scripts see them as `isnil`.
template <class T>
  requires std::is_base_of_v<engine::Object, T>
void PushObject(lua_State* L, T* object) {
  if (object == nullptr) {
    lua_pushnil(L);
    return;
  }
  const ClassInfo* cls = RuntimeClassOf(*object);
  if (cls == nullptr) cls = ClassOf<T>().name.empty() ? &ClassOf<engine::Object>() : &ClassOf<T>();
  PushObject(L, object->self(), object, *cls);
}

// Any other bound class, kept alive by the script values standing for it.
template <class T>
void PushObject(lua_State* L, std::shared_ptr<T> object) {
  if constexpr (std::is_base_of_v<engine::Object, T>) {
    PushObject(L, object.get());
  } else {
    PushObject(L, std::shared_ptr<void>(std::move(object)), nullptr, ClassOf<T>());
  }
}

// The registry entry of the userdata at `index`; null for any other value or an unknown userdata.
const ObjectRegistry::Entry* FindObject(lua_State* L, int index);

// Whether the value at `index` stands for no live object: not a registered userdata, or an engine
// object that has been destroyed.
bool IsNil(lua_State* L, int index);

// Engine object equality of two registered userdata: the same object, or both standing for none.
bool SameObject(lua_State* L, int a, int b);

}  // namespace luabind
