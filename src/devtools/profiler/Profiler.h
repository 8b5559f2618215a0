#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devtools/profiler/ProfileStats.h"
#include "devtools/profiler/TraceEventWriter.h"
#include "engine/trace/TraceSink.h"
#include "luabind/ScriptHook.h"

namespace devtools {

// The profiler of a run: the main thread's trace slices (frames, their phases, the host's calls
// into scripts) and, inside those calls, the script functions found by sampling the running
// stack every `kSampleInstructions` instructions, turned into slices of their own. Writes them as
// trace events (when given a file) and keeps what the summary needs. While it runs it is the
// trace sink and a script tool (under LuaJIT that keeps the compiler off). Main thread only.
class Profiler final : public engine::TraceSink, public luabind::ScriptHook {
 public:
  static constexpr int kSampleInstructions = 1000;

  // Starts profiling; `file` empty writes no trace. Null, with the reason, when the file cannot
  // be made.
  static std::unique_ptr<Profiler> Start(const std::string& file, std::string& error);
  ~Profiler() override;
  Profiler(const Profiler&) = delete;
  Profiler& operator=(const Profiler&) = delete;

  // A counter track's value now (the renderer's counts, for example).
  void Counter(std::string_view name, double value);
  // Stops profiling and completes the trace file; false with the reason when it failed.
  bool Finish(std::string& error);
  const ProfileStats& stats() const { return stats_; }

  void Begin(std::string_view name, engine::TraceKind kind) override;
  void End() override;
  int Mask() const override { return LUA_MASKCOUNT; }
  int Count() const override { return kSampleInstructions; }
  void OnHook(lua_State* L, lua_Debug* ar) override;

 private:
  Profiler() = default;
  struct Slice {
    std::string name;
    engine::TraceKind kind;
    double start;
    int scriptBase;          // levels of the main script thread when a script call began
    std::size_t framesOpen;  // sampled function slices open when it began
  };
  struct Sampled {
    std::string key;
    std::string name;
  };
  double Now();
  void Emit(char phase, std::string_view name, std::string_view category, double ts);
  // Ends the sampled function slices past the first `keep`.
  void CloseSampled(std::size_t keep, double ts);
  // The running script functions, outermost first, down to the base of the innermost script
  // call, `callName`.
  std::vector<Sampled> SampleStack(lua_State* L, int base, const std::string& callName);
  void Detach();

  std::unique_ptr<TraceEventWriter> writer_;
  std::chrono::steady_clock::time_point start_;
  double last_ = 0;        // the last timestamp given: timestamps never go back
  double lastSample_ = 0;  // where the self time of the next sample starts
  std::vector<Slice> open_;
  std::vector<Sampled> sampled_;  // open function slices, outermost first
  std::vector<std::pair<std::string, double>> frameSpent_;
  long frames_ = 0;
  ProfileStats stats_;
  bool running_ = false;
};

}  // namespace devtools
