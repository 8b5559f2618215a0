// The per-frame protected call of a script global against a bare lua_pcall of the same function.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "NoScripts.h"
#include "luabind/LuaState.h"

namespace {

// Total is nil on the first call, so "or 0" gives the addition a number to start from.
constexpr const char* kTick = "function TickGame(dt) Total = (Total or 0) + dt end";

using bench::NoScripts;

double Nanoseconds(std::chrono::steady_clock::duration elapsed) {
  return std::chrono::duration<double, std::nano>(elapsed).count();
}

// The bare state is timed first with a fixed number of calls, then the host's state inside the
// benchmark loop. Both totals are divided by their own call counts, so the ratio compares single
// calls.
void BM_ProtectedGlobalCall(benchmark::State& state) {
  lua_State* raw = luaL_newstate();
  luaL_openlibs(raw);
  luaL_dostring(raw, kTick);
  constexpr int kBaselineCalls = 200000;
  const auto baselineStart = std::chrono::steady_clock::now();
  for (int i = 0; i < kBaselineCalls; ++i) {
    lua_getglobal(raw, "TickGame");
    lua_pushnumber(raw, 0.016);
    // A failed call leaves its error message on the stack; popping it keeps the stack level over
    // 200000 calls.
    if (lua_pcall(raw, 1, 0, 0) != 0) lua_pop(raw, 1);
  }
  const double baseline =
      Nanoseconds(std::chrono::steady_clock::now() - baselineStart) / kBaselineCalls;
  lua_close(raw);

  luabind::LuaState lua(std::make_unique<NoScripts>(), [] { return false; });
  luaL_dostring(lua.Raw(), kTick);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) lua.CallGlobal("TickGame", 0.016);
  // The iteration count is read after the loop, when it matches the calls that were timed.
  const double system = Nanoseconds(std::chrono::steady_clock::now() - start) /
                        static_cast<double>(state.iterations());
  state.counters["baseline_ns"] = baseline;
  state.counters["ratio"] = system / baseline;
}
BENCHMARK(BM_ProtectedGlobalCall);

}  // namespace
