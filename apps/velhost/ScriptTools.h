#pragma once

#include <memory>
#include <string>

#include "RunOptions.h"
#include "devtools/profiler/Profiler.h"

namespace velhost {

// The scripters' tools a run was asked for: the profiler (--profile, --profile-summary).
class ScriptTools {
 public:
  // Starts them; null (error logged) when one cannot start. `profileFile` is absolute.
  static std::unique_ptr<ScriptTools> Start(const RunOptions& options,
                                            const std::string& profileFile);
  // Ends them when the run ends: the trace completed, the summary printed. False (error logged)
  // when the trace could not be written.
  bool Finish();

 private:
  ScriptTools() = default;
  std::unique_ptr<devtools::Profiler> profiler_;
  bool summary_ = false;
};

}  // namespace velhost
