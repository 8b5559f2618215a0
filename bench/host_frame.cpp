// Per-frame cost of the script host calling empty TickGame and LateTickGame through the whole
// engine frame, against the same two lua_pcall calls with a traceback handler in a bare loop.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include "BenchRatio.h"
#include "HostProject.h"
#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/time/ManualClock.h"
#include "host/EntryPoint.h"
#include "host/HostComponents.h"
#include "host/VelGlobal.h"
#include "luabind/wLua.h"

namespace {

using bench::kEmptyGame;

// Message handler for lua_pcall: replaces the error message with debug.traceback(message, 2).
// Level 1 would be this handler, so the trace starts at the function that raised the error. Needs
// the debug library open in the state.
int Traceback(lua_State* L) {
  lua_getfield(L, LUA_GLOBALSINDEX, "debug");
  lua_getfield(L, -1, "traceback");
  lua_pushvalue(L, 1);
  lua_pushinteger(L, 2);
  lua_call(L, 2, 1);
  return 1;
}

void BM_HostFrameVsBarePcalls(benchmark::State& state) {
  // Declared before the engine so that its destructor, which deletes the script folder, runs after
  // the engine's.
  bench::HostProject project(kEmptyGame);
  auto clock = std::make_unique<engine::ManualClock>();
  engine::ManualClock* manual = clock.get();
  engine::Engine engine(std::move(clock), std::make_unique<engine::HeadlessInput>());
  host::RegisterHostComponents(engine.registry());
  engine.scenes().LoadSceneNow("MainGame");
  // Start-up may span several frames; the limit of 10 keeps a host that never starts from looping
  // forever.
  for (int i = 0; i < 10 && !host::EntryPoint::Instance(engine).inited(); ++i) engine.Step();
  if (!host::EntryPoint::Instance(engine).inited()) {
    state.SkipWithError("host did not start");
    return;
  }

  lua_State* bare = luaL_newstate();
  luaL_openlibs(bare);
  luaL_dostring(bare, kEmptyGame);
  lua_pushcfunction(bare, &Traceback);
  const int handler = luaL_ref(bare, LUA_REGISTRYINDEX);
  auto call = [bare, handler](const char* name, float dt) {
    lua_rawgeti(bare, LUA_REGISTRYINDEX, handler);
    lua_getfield(bare, LUA_GLOBALSINDEX, name);
    lua_pushnumber(bare, dt);
    // With handler, function and dt pushed, the handler sits at -3. Success leaves just the
    // handler; failure leaves a message above it, popped first, so the stack ends level either
    // way.
    if (lua_pcall(bare, 1, 0, -3) != 0) lua_pop(bare, 1);
    lua_pop(bare, 1);
  };

  bench::CompareWithBaseline(
      state,
      [&] {
        manual->Advance(1.0 / 60);
        engine.Step();
      },
      [&] {
        call("TickGame", 1.0f / 60);
        call("LateTickGame", 1.0f / 60);
      });
  lua_close(bare);
  // Shut down while the script state still exists; the state is released last.
  engine.Shutdown();
  luabind::wLua::L.reset();
}
BENCHMARK(BM_HostFrameVsBarePcalls);

}  // namespace
