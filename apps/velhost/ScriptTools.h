#pragma once

#include <functional>
#include <memory>
#include <string>

#include "RunOptions.h"
#include "devtools/debugger/Debugger.h"
#include "devtools/profiler/Profiler.h"
#include "engine/render/Renderer.h"

namespace velhost {

// The scripters' tools a run was asked for: the debugger (--debug, --debug-wait) and the
// profiler (--profile, --profile-summary).
class ScriptTools {
 public:
  // Starts them; null (error logged) when one cannot start. `profileFile` is absolute; the
  // debugger maps chunks to files of `luaFolder`. `whileHeld` runs while the debugger holds the
  // game.
  static std::unique_ptr<ScriptTools> Start(const RunOptions& options,
                                            const std::string& profileFile,
                                            const std::string& luaFolder,
                                            std::function<void()> whileHeld);
  // Before the first scene: with --debug-wait, holds until the client is ready.
  void BeforeScripts();
  // After every frame: the debugger's requests, the renderer's counts (when it drew) in the
  // trace.
  void AfterFrame(const engine::RenderStats* render);
  // Ends them when the run ends: the trace completed, the summary printed. False (error logged)
  // when the trace could not be written.
  bool Finish();

 private:
  ScriptTools() = default;
  std::unique_ptr<devtools::Debugger> debugger_;
  std::unique_ptr<devtools::Profiler> profiler_;
  bool summary_ = false;
  bool wait_ = false;
};

}  // namespace velhost
