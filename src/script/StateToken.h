#pragma once

#include <functional>

struct lua_State;

namespace script {

// Identity of a script state for host objects that keep registry references in it. A token is
// the address of a userdata kept in the state's registry: it is unique among open states, and
// the close handlers receive it while its state closes, before another state can reuse the
// address. Main thread only.
class StateToken {
 public:
  using Token = const void*;
  using CloseHandler = std::function<void(Token)>;

  // The token of the state `L` belongs to (any of its threads), made on first use. Call it
  // before any C++ object with a destructor is alive in a Lua C function: making the token may
  // raise a memory error.
  static Token Of(lua_State* L);
  // The token of the open state (`wLua::L`); null when no state is open or it has no token yet,
  // which no kept reference can then belong to.
  static Token Current();

  static int AddCloseHandler(CloseHandler handler);
  static void RemoveCloseHandler(int id);
};

}  // namespace script
