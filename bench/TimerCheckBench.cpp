// The per-frame timer check with 10,000 live timers of which 1% are due each frame, against a
// plain loop over the same timers calling the same script function.
#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "NoScripts.h"
#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/time/ManualClock.h"
#include "luabind/LuaState.h"
#include "luabind/wLua.h"
#include "script/VelTimerManager.h"

namespace {

using bench::NoScripts;

constexpr int kTimers = 10000;
constexpr int kPeriodFrames = 100;   // each timer is due every 100th frame: 1% per frame
constexpr double kFrame = 1.0 / 64;  // exact in binary, so due times never drift

void BM_TimerCheck(benchmark::State& state) {
  auto clockOwned = std::make_unique<engine::ManualClock>();
  engine::ManualClock* clock = clockOwned.get();
  engine::Engine engine(std::move(clockOwned), std::make_unique<engine::HeadlessInput>());
  luabind::wLua::L =
      std::make_unique<luabind::LuaState>(std::make_unique<NoScripts>(), [] { return false; });
  lua_State* L = luabind::wLua::L->Raw();
  luaL_dostring(L, "calls = 0 function tick() calls = calls + 1 end");

  // A hundred timers added in each of a hundred frames: a hundred fall due in every later frame.
  script::VelTimerManager& timers = script::VelTimerManager::Instance(engine);
  struct Plain {
    double end;
    double ttl;
    int ref;
  };
  std::vector<Plain> plain;
  plain.reserve(kTimers);
  const double ttl = kPeriodFrames * kFrame;
  for (int frame = 0; frame < kPeriodFrames; ++frame) {
    clock->Advance(kFrame);
    engine.Step();
    const double now = engine.time().realtimeSinceStartup();
    for (int i = 0; i < kTimers / kPeriodFrames; ++i) {
      lua_getglobal(L, "tick");
      timers.AddTimer(L, ttl, false, luaL_ref(L, LUA_REGISTRYINDEX));
      lua_getglobal(L, "tick");
      plain.push_back({now + ttl, ttl, luaL_ref(L, LUA_REGISTRYINDEX)});
    }
  }
  double plainNow = engine.time().realtimeSinceStartup();

  bench::CompareWithBaseline(
      state,
      [&] {
        clock->Advance(kFrame);
        engine.Step();
      },
      [&] {
        plainNow += kFrame;
        for (Plain& timer : plain) {
          if (plainNow < timer.end) continue;
          lua_rawgeti(L, LUA_REGISTRYINDEX, timer.ref);
          if (lua_pcall(L, 0, 0, 0) != 0) lua_pop(L, 1);
          timer.end = plainNow + timer.ttl;
        }
      });
  lua_getglobal(L, "calls");
  state.counters["calls_per_frame"] = lua_tonumber(L, -1) / (2.0 * state.iterations() + 1e-9);
  lua_pop(L, 1);
  luabind::wLua::L.reset();
}
BENCHMARK(BM_TimerCheck);

}  // namespace
