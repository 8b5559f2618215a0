// Script speed: the five workloads of bench/scripts/speed.lua run by the host (a started script
// host with GameUtil, every binding and the network thread) against the same file run by the
// plain interpreters `lua5.1` and `luajit`. Each side runs each workload three times and keeps
// its fastest run. Counters: `<w>_vs_lua51` is how many times faster the host is than lua5.1,
// `<w>_same_vm` the host's time over the interpreter of the VM it was built with.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <lua.hpp>
#include <string>

#include "HostProject.h"
#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/time/ManualClock.h"
#include "host/EntryPoint.h"
#include "host/HostComponents.h"
#include "luabind/wLua.h"
#include "script/ScriptSurface.h"

namespace {

namespace fs = std::filesystem;

const fs::path kWorkloads = fs::path(VELHOST_SOURCE_DIR) / "bench/scripts/speed.lua";
constexpr const char* kNames[] = {"arith", "tables", "strings", "closures", "objects"};
constexpr int kRuns = 3;
#ifdef LUAJIT_VERSION
constexpr bool kLuaJit = true;
#else
constexpr bool kLuaJit = false;
#endif


// CPU seconds of one run of `name` by the interpreter `program`, or -1 if it cannot be run.
double RunInterpreter(const char* program, const char* name) {
  const std::string command =
      std::string(program) + " '" + kWorkloads.string() + "' " + name + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  double seconds = -1;
  if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
  return pclose(pipe) == 0 ? seconds : -1;
}

double RunInHost(const char* name) {
  lua_State* L = luabind::wLua::L->Raw();
  lua_getglobal(L, "SpeedMeasure");
  lua_pushstring(L, name);
  if (!luabind::wLua::L->PCall(1, 1)) {
    lua_pop(L, 1);
    return -1;
  }
  const double seconds = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return seconds;
}

void BM_ScriptSpeedHostVsInterpreters(benchmark::State& state) {
  bench::HostProject project(bench::kEmptyGame, "'speed'");
  fs::copy_file(kWorkloads, project.root / "Lua/speed.lua");
  auto clock = std::make_unique<engine::ManualClock>();
  engine::Engine engine(std::move(clock), std::make_unique<engine::HeadlessInput>());
  host::RegisterHostComponents(engine.registry());
  script::InstallScriptSurface(engine);
  engine.scenes().LoadSceneNow("MainGame");
  for (int i = 0; i < 10 && !host::EntryPoint::Instance(engine).inited(); ++i) engine.Step();
  if (!host::EntryPoint::Instance(engine).inited()) {
    state.SkipWithError("host did not start");
    return;
  }
  for (auto _ : state) {
    double logSum = 0;
    for (const char* name : kNames) {
      double host = HUGE_VAL, lua51 = HUGE_VAL, luajit = HUGE_VAL;
      for (int run = 0; run < kRuns; ++run) {
        host = std::min(host, RunInHost(name));
        lua51 = std::min(lua51, RunInterpreter("lua5.1", name));
        luajit = std::min(luajit, RunInterpreter("luajit", name));
      }
      const double same = kLuaJit ? luajit : lua51;
      if (host <= 0 || lua51 <= 0 || luajit <= 0) {
        state.SkipWithError("a workload failed, or lua5.1 or luajit is missing");
        break;
      }
      state.counters[std::string(name) + "_vs_lua51"] = lua51 / host;
      state.counters[std::string(name) + "_same_vm"] = host / same;
      logSum += std::log(lua51 / host);
    }
    state.counters["geomean_vs_lua51"] = std::exp(logSum / std::size(kNames));
  }
  engine.Shutdown();
  luabind::wLua::L.reset();
}
BENCHMARK(BM_ScriptSpeedHostVsInterpreters)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
