/*
 * Keeps each script class's declaration in C++ records owned by the Lua state and builds its
 * tables on first use. A declared class starts as an empty global table whose shared metatable
 * intercepts the first read or write; that access, or a direct call to Fill, replays the recorded
 * members through ClassTables, base first. ClassTables then gives the table its own metatable,
 * which ends the interception. Members declared later are still recorded, but installed at once.
 */
#include "luabind/ClassBuilder.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "luabind/ClassTables.h"

namespace luabind {

// What a declared class holds, kept until (and after) its table is filled.
struct ClassRecord {
  enum class Kind { Function, Property, StaticProperty };
  struct Member {
    Kind kind;
    std::string name;
    lua_CFunction first;  // the function, or the getter
    lua_CFunction second;  // the setter
  };
  std::string name;
  std::string base;
  void* context = nullptr;
  std::vector<Member> members;
  // Set before the tables are built and never reset, so a chain of bases that loops back to this
  // class ends instead of recursing.
  bool filled = false;
};

namespace {

// Registry keys: the state's class records (a userdata), the class tables waiting to be filled
// (name -> table and table -> name), and their shared metatable.
constexpr const char* kRecords = "luabind.records";
constexpr const char* kWaiting = "luabind.waiting";
constexpr const char* kWaitingMeta = "luabind.waitingmeta";
// The key that marks that metatable: looked up on every object pushed, so no string.
char waitingMark;

using Records = std::unordered_map<std::string, std::unique_ptr<ClassRecord>>;

int DestroyRecords(lua_State* L) {
  // Lua frees the userdata's memory itself, so only the destructor runs here.
  static_cast<Records*>(lua_touserdata(L, 1))->~Records();
  return 0;
}

Records& StateRecords(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, kRecords);
  auto* records = static_cast<Records*>(lua_touserdata(L, -1));
  // The registry still refers to the userdata, so the pointer outlives this pop; it is null on the
  // state's first call, when the field is nil.
  lua_pop(L, 1);
  if (records != nullptr) return *records;
  records = new (lua_newuserdata(L, sizeof(Records))) Records();
  lua_newtable(L);
  lua_pushcfunction(L, &DestroyRecords);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  lua_setfield(L, LUA_REGISTRYINDEX, kRecords);
  return *records;
}

void PushRegistryTable(lua_State* L, const char* key) {
  PushRegistryValue(L, key, [](lua_State* S) { lua_newtable(S); });
}

// A waiting class table read: [table, key].
int WaitingIndex(lua_State* L) {
  // Filling replaces the table's metatable, so the lookup below meets the finished class and does
  // not come back here.
  ClassBuilder::Fill(L, 1);
  lua_settop(L, 2);
  lua_gettable(L, 1);
  return 1;
}

// A waiting class table written: [table, key, value].
int WaitingNewIndex(lua_State* L) {
  // Filling first lets the script's assignment replace a declared function of the same name; a
  // fill after it would overwrite the script's value.
  ClassBuilder::Fill(L, 1);
  lua_settop(L, 3);
  lua_settable(L, 1);
  return 0;
}

void PushWaitingMeta(lua_State* L) {
  PushRegistryValue(L, kWaitingMeta, [](lua_State* S) {
    lua_newtable(S);
    lua_pushcfunction(S, &WaitingIndex);
    lua_setfield(S, -2, "__index");
    lua_pushcfunction(S, &WaitingNewIndex);
    lua_setfield(S, -2, "__newindex");
    lua_pushlightuserdata(S, &waitingMark);
    lua_pushboolean(S, 1);
    lua_rawset(S, -3);
  });
}

// The record of `name`, declaring the class (its table waiting, as the global of its name) the
// first time.
ClassRecord& Declare(lua_State* L, const std::string& name) {
  // The record sits behind a pointer, so a builder's record_ stays valid when later declarations
  // make the map rehash.
  std::unique_ptr<ClassRecord>& slot = StateRecords(L)[name];
  if (slot) return *slot;
  slot = std::make_unique<ClassRecord>();
  slot->name = name;
  PushRegistryTable(L, kWaiting);
  const int waiting = lua_gettop(L);
  lua_newtable(L);
  const int cls = lua_gettop(L);
  PushWaitingMeta(L);
  lua_setmetatable(L, cls);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushvalue(L, cls);
  lua_rawset(L, waiting);
  lua_pushvalue(L, cls);
  lua_pushlstring(L, name.data(), name.size());
  lua_rawset(L, waiting);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushvalue(L, cls);
  lua_rawset(L, LUA_GLOBALSINDEX);
  lua_settop(L, waiting - 1);
  return *slot;
}

void Add(ClassTables& tables, const ClassRecord::Member& member) {
  switch (member.kind) {
    case ClassRecord::Kind::Function:
      tables.Function(member.name.c_str(), member.first);
      break;
    case ClassRecord::Kind::Property:
      tables.Property(member.name.c_str(), member.first, member.second);
      break;
    case ClassRecord::Kind::StaticProperty:
      tables.StaticProperty(member.name.c_str(), member.first, member.second);
      break;
  }
}

void FillRecord(lua_State* L, ClassRecord& record);

void FillNamed(lua_State* L, const std::string& name) {
  Records& records = StateRecords(L);
  if (const auto it = records.find(name); it != records.end()) FillRecord(L, *it->second);
}

void FillRecord(lua_State* L, ClassRecord& record) {
  if (record.filled) return;
  record.filled = true;
  if (!record.base.empty()) FillNamed(L, record.base);
  lua_checkstack(L, 4);
  PushRegistryTable(L, kWaiting);
  lua_pushlstring(L, record.name.data(), record.name.size());
  lua_rawget(L, -2);
  // Drops only the table -> name entry. The name -> table entry must stay, because ClassTables
  // below finds its table through PushClassTable.
  lua_pushnil(L);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  ClassTables tables(L, record.name, record.base, record.context);
  for (const ClassRecord::Member& member : record.members) Add(tables, member);
}

}  // namespace

ClassBuilder::ClassBuilder(lua_State* L, const std::string& name, const std::string& base,
                           void* context)
    : L_(L) {
  lua_checkstack(L, 8);
  record_ = &Declare(L, name);
  if (!base.empty()) {
    Declare(L, base);
    record_->base = base;
  }
  // Unlike the base, the context is replaced on every opening, even by null. While the class
  // waits, members declared earlier get the new one too, since it is read when the table is
  // filled.
  record_->context = context;
  // FillRecord does nothing more for a filled class, so a base given now has to be linked here.
  if (record_->filled) {
    if (!base.empty()) FillNamed(L, base);
    ClassTables tables(L, name, record_->base, context);
  }
}

// A member added to a class whose table is filled already goes into it at once.
void ClassBuilder::AddIfFilled() {
  if (!record_->filled) return;
  ClassTables tables(L_, record_->name, record_->base, record_->context);
  Add(tables, record_->members.back());
}

void ClassBuilder::Function(const char* name, lua_CFunction function) {
  record_->members.push_back({ClassRecord::Kind::Function, name, function, nullptr});
  AddIfFilled();
}

void ClassBuilder::Property(const char* name, lua_CFunction get, lua_CFunction set) {
  record_->members.push_back({ClassRecord::Kind::Property, name, get, set});
  AddIfFilled();
}

void ClassBuilder::StaticProperty(const char* name, lua_CFunction get, lua_CFunction set) {
  record_->members.push_back({ClassRecord::Kind::StaticProperty, name, get, set});
  AddIfFilled();
}

void ClassBuilder::Fill(lua_State* L, int index) {
  if (!lua_istable(L, index) || !lua_getmetatable(L, index)) return;
  // The metatable is already pushed, so the top is one higher than when the caller chose a
  // negative index: with three values and the table at -1, the top is now 4, and 4 - 1 gives slot
  // 3.
  const int table = index > 0 ? index : lua_gettop(L) + index;
  lua_pushlightuserdata(L, &waitingMark);
  lua_rawget(L, -2);
  const bool waiting = lua_toboolean(L, -1) != 0;
  lua_pop(L, 2);
  if (!waiting) return;
  PushRegistryTable(L, kWaiting);
  lua_pushvalue(L, table);
  lua_rawget(L, -2);
  // Null when the table -> name entry is gone, as it is once filling has begun; the table is then
  // left as it is.
  const char* name = lua_tostring(L, -1);
  if (name != nullptr) {
    Records& records = StateRecords(L);
    if (const auto it = records.find(name); it != records.end()) FillRecord(L, *it->second);
  }
  lua_pop(L, 2);
}

void ClassBuilder::PushClassTable(lua_State* L, const std::string& name) {
  PushRegistryTable(L, kWaiting);
  lua_pushlstring(L, name.data(), name.size());
  lua_rawget(L, -2);
  lua_remove(L, -2);
  if (!lua_isnil(L, -1)) return;
  lua_pop(L, 1);
  // Declaring stores the name entry, so the repeated call returns at its first lookup.
  Declare(L, name);
  PushClassTable(L, name);
}

}  // namespace luabind
