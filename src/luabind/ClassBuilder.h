#pragma once

#include <lua.hpp>
#include <string>

namespace luabind {

struct ClassRecord;

// Declares one script class in a state; `Class<T>` is the typed front end.
//
// A class is a table stored in the global of its name. It is the metatable of the userdata that
// stand for its objects, and it holds the class's functions (methods and static functions alike)
// and the accessors `get_<name>`/`set_<name>` of its properties. Property syntax (`obj.name`,
// `obj.name = v`, and `Class.name` for static properties) goes through `__index`/`__newindex` to
// the same accessors. A class with a base resolves what it lacks in the base, transitively; the
// base may be declared before or after it. Every object has the read-only property `isnil`.
//
// The class table is filled the first time it is used: read or written, or an object of the class
// pushed. Until then it is an empty table and what it will hold is kept outside the script heap,
// so the classes a game never uses cost its garbage collector nothing.
//
// Calling conventions: a method or instance accessor gets the object at index 1 (a setter the
// value at 2), a static accessor gets no arguments. Every function installed gets `context` as
// its first upvalue (accessors called through property syntax see the same upvalue). Accessors
// must be plain C functions: no upvalue other than the first.
class ClassBuilder {
 public:
  // Declares the class `name`, or opens it again to add members. `base` may be empty.
  ClassBuilder(lua_State* L, const std::string& name, const std::string& base, void* context);
  ClassBuilder(const ClassBuilder&) = delete;
  ClassBuilder& operator=(const ClassBuilder&) = delete;

  void Function(const char* name, lua_CFunction function);
  // Either accessor may be null (a read-only or write-only property).
  void Property(const char* name, lua_CFunction get, lua_CFunction set);
  void StaticProperty(const char* name, lua_CFunction get, lua_CFunction set);

  // Fills the class table at `index` if it is one still waiting to be filled.
  static void Fill(lua_State* L, int index);
  // Pushes the table of the class `name` (for ClassTables).
  static void PushClassTable(lua_State* L, const std::string& name);

 private:
  void AddIfFilled();

  lua_State* L_;
  ClassRecord* record_;
};

}  // namespace luabind
