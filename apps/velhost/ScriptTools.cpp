/*
 * Starts the debugger and the profiler that a run asks for, feeds them after each frame and ends
 * them with the run. Start hands out an object only when everything asked for has started. After
 * that a null debugger_ or profiler_ means the tool is not in use, and the other methods test
 * these pointers instead of the options. The order of calls is Start, BeforeScripts, AfterFrame
 * for each frame, then Finish.
 */
#include "ScriptTools.h"

#include <cstdio>

#include "devtools/debugger/DapServer.h"
#include "engine/log/Log.h"

namespace velhost {

std::unique_ptr<ScriptTools> ScriptTools::Start(const RunOptions& options,
                                                const std::string& profileFile,
                                                const std::string& luaFolder,
                                                std::function<void()> whileHeld) {
  std::unique_ptr<ScriptTools> tools(new ScriptTools());
  tools->summary_ = options.profileSummary;
  tools->wait_ = options.debugWait;
  if (options.debugWait && !options.debug) {
    engine::Log::Error("--debug-wait: only with --debug [HOST:]PORT");
    return nullptr;
  }
  if (options.debug) {
    std::string host;
    int port = 0;
    if (!devtools::DapServer::ParseAddress(*options.debug, host, port)) {
      engine::Log::Error("--debug " + *options.debug +
                         ": expected [HOST:]PORT, a port from 0 to 65535");
      return nullptr;
    }
    std::string error;
    // Scripts from installed packs are named as the pack builder stores them.
    tools->debugger_ = devtools::Debugger::Start(
        host, port, devtools::SourceMap(luaFolder, "Assets/Lua/", ".txt"), error);
    if (!tools->debugger_) {
      engine::Log::Error("--debug: " + error);
      return nullptr;
    }
    tools->debugger_->SetWhileHeld(std::move(whileHeld));
  }
  // The summary alone also needs a running profiler, so it starts one on profileFile too.
  if (options.profile || options.profileSummary) {
    std::string error;
    tools->profiler_ = devtools::Profiler::Start(profileFile, error);
    if (!tools->profiler_) {
      engine::Log::Error("--profile: " + error);
      // Returning null destroys `tools`, and with it a debugger that was started above.
      return nullptr;
    }
  }
  return tools;
}

void ScriptTools::BeforeScripts() {
  if (debugger_ && wait_) debugger_->WaitForConfiguration();
}

void ScriptTools::AfterFrame(const engine::RenderStats* render) {
  if (debugger_) debugger_->Poll();
  // A frame that drew nothing adds no counter values, rather than zeros.
  if (profiler_ && render != nullptr) {
    profiler_->Counter("draw calls", static_cast<double>(render->drawCalls));
    profiler_->Counter("textures", static_cast<double>(render->textures));
  }
}

bool ScriptTools::Finish() {
  debugger_.reset();
  if (!profiler_) return true;
  std::string error;
  const bool written = profiler_->Finish(error);
  if (!written) engine::Log::Error("--profile: " + error);
  // Printed even when the trace could not be written. The stats belong to the profiler, so this
  // has to come before the reset.
  if (summary_) std::fputs(profiler_->stats().Text().c_str(), stdout);
  profiler_.reset();
  return written;
}

}  // namespace velhost
