// Script work in the host's state (stop hook every 10000 instructions, counting allocator with a
// limit) against the same work in a bare Lua state.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRatio.h"
#include "NoScripts.h"
#include "luabind/LuaState.h"

namespace {

constexpr const char* kWork =
    "function Spin() local n = 0 for i = 1, 100000 do n = n + i % 7 end return n end\n"
    "function Allocate() local t = {} for i = 1, 2000 do t[i] = {i, tostring(i)} end end";

void CallIn(lua_State* L, const char* name) {
  lua_getglobal(L, name);
  if (lua_pcall(L, 0, 0, 0) != 0) lua_pop(L, 1);
}

void Compare(benchmark::State& state, const char* name) {
  lua_State* bare = luaL_newstate();
  luaL_openlibs(bare);
  luaL_dostring(bare, kWork);
  luabind::LuaState lua(std::make_unique<bench::NoScripts>(), [] { return false; });
  luaL_dostring(lua.Raw(), kWork);
  bench::CompareWithBaseline(
      state,
      [&] {
        lua_getglobal(lua.Raw(), name);
        lua.Call(0);
      },
      [&] { CallIn(bare, name); });
  lua_close(bare);
}

void BM_ScriptLoopUnderStopHook(benchmark::State& state) {
  Compare(state, "Spin");
}
BENCHMARK(BM_ScriptLoopUnderStopHook);

void BM_ScriptAllocationUnderMemoryLimit(benchmark::State& state) {
  Compare(state, "Allocate");
}
BENCHMARK(BM_ScriptAllocationUnderMemoryLimit);

}  // namespace
