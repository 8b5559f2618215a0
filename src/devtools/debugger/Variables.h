#pragma once

#include <lua.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "devtools/debugger/FrameRef.h"

namespace devtools {

// The variable references of one pause: scopes of frames (locals, upvalues, globals) and values
// that have children (tables, with paging; bound objects, by their readable properties). Values
// are kept in a registry table of the paused thread's state until the pause ends.
class Variables {
 public:
  enum class Scope { Locals, Upvalues, Globals };
  static constexpr std::size_t kMaxChildren = 1000;  // listed at once without paging

  void Begin(lua_State* L);
  void End();

  int ScopeReference(Scope scope, FrameRef frame);
  // A DAP variable's "value", "type" and, for values with children, "variablesReference" (and
  // the counts of indexed and named children of a table), of the value at `index`.
  nlohmann::json Describe(int index);
  // The "variables" of a reference, honouring "filter", "start" and "count"; false when the
  // reference is unknown.
  bool List(int reference, const nlohmann::json& arguments, nlohmann::json& variables);
  // Assigns the value on top of the stack (popped) to the child `name` of a reference; false
  // with the reason when it cannot. The new value is left described in `variable`.
  bool Set(int reference, const std::string& name, nlohmann::json& variable, std::string& error);

 private:
  struct Entry {
    bool scope;
    Scope kind;
    FrameRef frame;
    int slot;  // in the holder table, for values
  };
  // Pushes the value a value reference stands for.
  void PushValue(const Entry& entry);
  // Pushes the function of a scope's frame; false when the frame is gone.
  bool PushFunction(const Entry& entry);
  // The locals in scope at a frame, by name (the last of several of one name), in order.
  void ListLocals(const Entry& entry, nlohmann::json& variables);
  void ListUpvalues(int function, nlohmann::json& variables);
  void ListTable(int table, const nlohmann::json& arguments, nlohmann::json& variables);
  void ListObject(int object, nlohmann::json& variables);
  nlohmann::json Named(const std::string& name, int index);
  // Pushes the getters table of a bound object's class, or nothing (returns false).
  bool PushGetters(int object);

  lua_State* L_ = nullptr;
  int holder_ = LUA_NOREF;
  int slots_ = 0;
  std::vector<Entry> entries_;  // reference n is entries_[n - 1]
};

}  // namespace devtools
