#pragma once

#include <lua.hpp>
#include <string>

namespace luabind {

// Pushes registry[key], creating it with `make` when missing.
void PushRegistryValue(lua_State* L, const char* key, void (*make)(lua_State*));

// Pushes the table of property getters of the bound object at `object` (its base classes' are
// found through the table's __index chain) and gives true; false, with nothing pushed, for any
// other value.
bool PushGetters(lua_State* L, int object);

// Builds the tables of one script class in a state, as ClassBuilder describes them: the class
// table (the one ClassBuilder made the global of the class), the tables of its instance and static
// accessors, and the links to its base's.
class ClassTables {
 public:
  // Creates the tables of the class `name`, or opens them again to add members. `base` may be
  // empty; its tables must be built already.
  ClassTables(lua_State* L, const std::string& name, const std::string& base, void* context);
  ~ClassTables();
  ClassTables(const ClassTables&) = delete;
  ClassTables& operator=(const ClassTables&) = delete;

  void Function(const char* name, lua_CFunction function);
  // Either accessor may be null (a read-only or write-only property).
  void Property(const char* name, lua_CFunction get, lua_CFunction set);
  void StaticProperty(const char* name, lua_CFunction get, lua_CFunction set);

 private:
  void PushFunction(lua_CFunction function);
  void RefreshStaticLink();

  lua_State* L_;
  void* context_;
  std::string name_;
  int top_;     // stack height before the builder's tables
  int record_;  // stack index of the class's record table
};

}  // namespace luabind
