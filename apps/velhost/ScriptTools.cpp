#include "ScriptTools.h"

#include <cstdio>

#include "engine/log/Log.h"

namespace velhost {

std::unique_ptr<ScriptTools> ScriptTools::Start(const RunOptions& options,
                                                const std::string& profileFile) {
  std::unique_ptr<ScriptTools> tools(new ScriptTools());
  tools->summary_ = options.profileSummary;
  if (options.profile || options.profileSummary) {
    std::string error;
    tools->profiler_ = devtools::Profiler::Start(profileFile, error);
    if (!tools->profiler_) {
      engine::Log::Error("--profile: " + error);
      return nullptr;
    }
  }
  return tools;
}

bool ScriptTools::Finish() {
  if (!profiler_) return true;
  std::string error;
  const bool written = profiler_->Finish(error);
  if (!written) engine::Log::Error("--profile: " + error);
  if (summary_) std::fputs(profiler_->stats().Text().c_str(), stdout);
  profiler_.reset();
  return written;
}

}  // namespace velhost
