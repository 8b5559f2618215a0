#pragma once

struct lua_State;

namespace engine {
class Engine;
}

namespace script {

// The `GameUtil` timer functions, each reading its arguments by the border's rules and
// reaching the timer manager of `engine`:
//   AddGlobalTimer(interval, once, function) -> id, AddGlobalLateTimer (the same),
//   RemoveGlobalTimer(id), GetTickCount() -> milliseconds.
int AddGlobalTimer(lua_State* L, engine::Engine& engine);
int RemoveGlobalTimer(lua_State* L, engine::Engine& engine);
int GetTickCount(lua_State* L);

// Sets the four functions on the table at the top of the stack, as guarded closures over
// `engine`, which must outlive the state's use of them.
void SetTimerFunctions(lua_State* L, engine::Engine& engine);

}  // namespace script
