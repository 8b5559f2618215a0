#include "luabind/ClassTables.h"

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "luabind/ClassBuilder.h"
#include "luabind/LuaState.h"
#include "luabind/Objects.h"

namespace luabind {
namespace {

// Registry key of the table of class records: name -> {cls, get, set, sget, sset, link, base}.
constexpr const char* kClasses = "luabind.classes";
// Registry key of the one __eq function shared by every class (Lua compares metamethods by
// identity before calling them).
constexpr const char* kEquals = "luabind.eq";
// Registry key of the function that makes a class's __index.
constexpr const char* kIndexMaker = "luabind.index";

// Instance member read, the hot path of every bound member access: a Lua function, so that the
// VM's own table lookups find a property's getter, else the method (LuaJIT compiles both into the
// calling code, where a C function would stop it). Getters read only the object.
constexpr std::string_view kIndexMakerChunk =
    "local getters, class = ...\n"
    "return function(object, key)\n"
    "  local get = getters[key]\n"
    "  if get ~= nil then return get(object, key) end\n"
    "  return class[key]\n"
    "end\n";

// Instance property write: [object, key, value]. Upvalues: context, setters, class name.
int NewIndex(lua_State* L) {
  lua_settop(L, 3);
  lua_pushvalue(L, 2);
  lua_gettable(L, lua_upvalueindex(2));
  if (lua_iscfunction(L, 4)) {
    const lua_CFunction set = lua_tocfunction(L, 4);
    lua_settop(L, 3);
    lua_remove(L, 2);
    return set(L);
  }
  const char* key = lua_isstring(L, 2) ? lua_tostring(L, 2) : luaL_typename(L, 2);
  return luaL_error(L, "%s: '%s' is not a writable property", lua_tostring(L, lua_upvalueindex(3)),
                    key);
}

// Static property read on the class table: [class, key]. Upvalues: context, static getters,
// base class table (or nil).
int StaticIndex(lua_State* L) {
  lua_settop(L, 2);
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(2));
  if (lua_iscfunction(L, 3)) {
    const lua_CFunction get = lua_tocfunction(L, 3);
    lua_settop(L, 0);
    return get(L);
  }
  if (!lua_istable(L, lua_upvalueindex(3))) return 0;
  lua_settop(L, 2);
  lua_gettable(L, lua_upvalueindex(3));
  return 1;
}

// Static property write on the class table: [class, key, value]. Upvalues: context, static
// setters, static getters, class name. A read-only static property refuses the write; other
// keys are stored in the class table.
int StaticNewIndex(lua_State* L) {
  lua_settop(L, 3);
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(2));
  if (const lua_CFunction set = lua_tocfunction(L, 4)) {
    lua_settop(L, 3);
    lua_remove(L, 1);
    lua_remove(L, 1);
    return set(L);
  }
  lua_settop(L, 3);
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(3));
  if (!lua_isnil(L, 4)) {
    return luaL_error(L, "%s: '%s' is not a writable property",
                      lua_tostring(L, lua_upvalueindex(4)), lua_tostring(L, 2));
  }
  lua_settop(L, 3);
  lua_rawset(L, 1);
  return 0;
}

int Collect(lua_State* L) {
  if (LuaState* state = LuaState::From(L)) state->objects().Remove(lua_touserdata(L, 1));
  return 0;
}

int Equals(lua_State* L) {
  lua_pushboolean(L, SameObject(L, 1, 2));
  return 1;
}

// "<class>: <object name>" (a component's object's name; "null" once destroyed), or "<class>" for
// host objects that are not engine objects.
int ToString(lua_State* L) {
  const ObjectRegistry::Entry* entry = FindObject(L, 1);
  if (entry == nullptr) {
    lua_pushfstring(L, "userdata: %p", lua_touserdata(L, 1));
    return 1;
  }
  const std::string cls = entry->cls != nullptr ? entry->cls->name : "Object";
  if (entry->object == nullptr) {
    lua_pushlstring(L, cls.data(), cls.size());
    return 1;
  }
  std::string name = "null";
  if (!entry->object->destroyed()) {
    const auto* component = dynamic_cast<const engine::Component*>(entry->object);
    name = component != nullptr ? component->gameObject().name() : entry->object->name();
  }
  const std::string text = cls + ": " + name;
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

int IsNilProperty(lua_State* L) {
  lua_pushboolean(L, IsNil(L, 1));
  return 1;
}

void SetField(lua_State* L, int table, const char* key) {
  lua_pushstring(L, key);
  lua_insert(L, -2);
  lua_rawset(L, table);
}

// Pushes the record of `name`, creating the class when it does not exist yet.
void PushRecord(lua_State* L, const std::string& name) {
  PushRegistryValue(L, kClasses, [](lua_State* S) { lua_newtable(S); });
  const int classes = lua_gettop(L);
  lua_pushlstring(L, name.data(), name.size());
  lua_rawget(L, classes);
  if (lua_istable(L, -1)) {
    lua_remove(L, classes);
    return;
  }
  lua_pop(L, 1);

  lua_newtable(L);
  const int record = lua_gettop(L);
  for (const char* field : {"get", "set", "sget", "sset", "link"}) {
    lua_newtable(L);
    SetField(L, record, field);
  }
  ClassBuilder::PushClassTable(L, name);
  SetField(L, record, "cls");
  lua_getfield(L, record, "cls");
  const int cls = lua_gettop(L);
  lua_getfield(L, record, "link");
  lua_setmetatable(L, cls);
  lua_pushcfunction(L, &Collect);
  SetField(L, cls, "__gc");
  PushRegistryValue(L, kEquals, [](lua_State* S) { lua_pushcfunction(S, &Equals); });
  SetField(L, cls, "__eq");
  lua_pushcfunction(L, &ToString);
  SetField(L, cls, "__tostring");
  lua_getfield(L, record, "get");
  lua_pushcfunction(L, &IsNilProperty);
  SetField(L, lua_gettop(L) - 1, "isnil");
  lua_pop(L, 1);
  lua_pop(L, 1);  // cls

  lua_pushlstring(L, name.data(), name.size());
  lua_pushvalue(L, record);
  lua_rawset(L, classes);
  lua_remove(L, classes);
}

bool HasEntries(lua_State* L, int record, const char* field) {
  lua_getfield(L, record, field);
  lua_pushnil(L);
  const bool any = lua_next(L, -2) != 0;
  lua_pop(L, any ? 3 : 1);
  return any;
}

// Makes the tables of `field` in `record` resolve missing keys in those of `baseRecord`.
void Chain(lua_State* L, int record, int baseRecord, const char* field) {
  lua_getfield(L, record, field);
  lua_newtable(L);
  lua_getfield(L, baseRecord, field);
  SetField(L, lua_gettop(L) - 1, "__index");
  lua_setmetatable(L, -2);
  lua_pop(L, 1);
}

}  // namespace

void PushRegistryValue(lua_State* L, const char* key, void (*make)(lua_State*)) {
  lua_getfield(L, LUA_REGISTRYINDEX, key);
  if (!lua_isnil(L, -1)) return;
  lua_pop(L, 1);
  make(L);
  lua_pushvalue(L, -1);
  lua_setfield(L, LUA_REGISTRYINDEX, key);
}

bool PushGetters(lua_State* L, int object) {
  if (lua_type(L, object) != LUA_TUSERDATA || luaL_getmetafield(L, object, "__index") == 0) {
    return false;
  }
  // The __index made from kIndexMakerChunk holds the getters as its first upvalue.
  if (lua_iscfunction(L, -1) || lua_getupvalue(L, -1, 1) == nullptr) {
    lua_pop(L, 1);
    return false;
  }
  lua_remove(L, -2);
  if (lua_istable(L, -1)) return true;
  lua_pop(L, 1);
  return false;
}

ClassTables::ClassTables(lua_State* L, const std::string& name, const std::string& base,
                           void* context)
    : L_(L), context_(context), name_(name), top_(lua_gettop(L)) {
  lua_checkstack(L, 16);
  PushRecord(L, name);
  record_ = lua_gettop(L);

  if (!base.empty()) {
    PushRecord(L, base);
    const int baseRecord = lua_gettop(L);
    Chain(L, record_, baseRecord, "get");
    Chain(L, record_, baseRecord, "set");
    lua_getfield(L, baseRecord, "cls");
    SetField(L, record_, "base");
    lua_pop(L, 1);
  }

  lua_getfield(L, record_, "cls");
  const int cls = lua_gettop(L);
  PushFunction(&IsNilProperty);
  SetField(L, cls, "get_isnil");
  PushRegistryValue(L, kIndexMaker, [](lua_State* S) {
    luaL_loadbuffer(S, kIndexMakerChunk.data(), kIndexMakerChunk.size(), "=bound member");
  });
  lua_getfield(L, record_, "get");
  lua_pushvalue(L, cls);
  lua_call(L, 2, 1);
  SetField(L, cls, "__index");
  lua_pushlightuserdata(L, context_);
  lua_getfield(L, record_, "set");
  lua_pushlstring(L, name.data(), name.size());
  lua_pushcclosure(L, &NewIndex, 3);
  SetField(L, cls, "__newindex");
  lua_pop(L, 1);
  RefreshStaticLink();
}

ClassTables::~ClassTables() { lua_settop(L_, top_); }

void ClassTables::PushFunction(lua_CFunction function) {
  lua_pushlightuserdata(L_, context_);
  lua_pushcclosure(L_, function, 1);
}

void ClassTables::Function(const char* name, lua_CFunction function) {
  lua_getfield(L_, record_, "cls");
  PushFunction(function);
  SetField(L_, lua_gettop(L_) - 1, name);
  lua_pop(L_, 1);
}

void ClassTables::Property(const char* name, lua_CFunction get, lua_CFunction set) {
  const std::string property(name);
  if (get != nullptr) {
    lua_getfield(L_, record_, "get");
    PushFunction(get);
    SetField(L_, lua_gettop(L_) - 1, name);
    lua_pop(L_, 1);
    Function(("get_" + property).c_str(), get);
  }
  if (set != nullptr) {
    lua_getfield(L_, record_, "set");
    lua_pushcfunction(L_, set);
    SetField(L_, lua_gettop(L_) - 1, name);
    lua_pop(L_, 1);
    Function(("set_" + property).c_str(), set);
  }
}

void ClassTables::StaticProperty(const char* name, lua_CFunction get, lua_CFunction set) {
  const std::string property(name);
  if (get != nullptr) {
    lua_getfield(L_, record_, "sget");
    lua_pushcfunction(L_, get);
    SetField(L_, lua_gettop(L_) - 1, name);
    lua_pop(L_, 1);
    Function(("get_" + property).c_str(), get);
  }
  if (set != nullptr) {
    lua_getfield(L_, record_, "sset");
    lua_pushcfunction(L_, set);
    SetField(L_, lua_gettop(L_) - 1, name);
    lua_pop(L_, 1);
    Function(("set_" + property).c_str(), set);
  }
  RefreshStaticLink();
}

// The class table finds what it lacks in its base: directly (a table lookup) while the class has
// no static property, else through the static property dispatch.
void ClassTables::RefreshStaticLink() {
  const int top = lua_gettop(L_);
  lua_getfield(L_, record_, "link");
  const int link = lua_gettop(L_);
  const bool hasGetters = HasEntries(L_, record_, "sget");
  if (hasGetters) {
    lua_pushlightuserdata(L_, context_);
    lua_getfield(L_, record_, "sget");
    lua_getfield(L_, record_, "base");
    lua_pushcclosure(L_, &StaticIndex, 3);
  } else {
    lua_getfield(L_, record_, "base");
  }
  SetField(L_, link, "__index");
  if (hasGetters || HasEntries(L_, record_, "sset")) {
    lua_pushlightuserdata(L_, context_);
    lua_getfield(L_, record_, "sset");
    lua_getfield(L_, record_, "sget");
    lua_pushlstring(L_, name_.data(), name_.size());
    lua_pushcclosure(L_, &StaticNewIndex, 4);
  } else {
    lua_pushnil(L_);
  }
  SetField(L_, link, "__newindex");
  lua_settop(L_, top);
}

}  // namespace luabind
