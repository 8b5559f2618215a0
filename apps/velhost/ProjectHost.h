#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputBackend.h"
#include "engine/time/Clock.h"

namespace velhost {

// The simulated phone of a run: the simulator file (else the "platform" section of
// velhost.json, else every default) and where its journal goes.
struct PhoneOptions {
  std::optional<std::string> simulatorFile;
  std::optional<std::string> journalFile;
};

// A project opened by the command line: its folders made, its settings applied (velhost.json,
// then every --set FIELD=VALUE), and an engine on it with the host's components, the script
// surface and scripts from the script pack outside Local mode.
class ProjectHost {
 public:
  // Null, with the reason logged, when the folders can't be made or a setting is bad.
  static std::unique_ptr<ProjectHost> Open(const std::string& project,
                                           const std::optional<std::string>& dataDir,
                                           const std::vector<std::string>& sets,
                                           std::unique_ptr<engine::Clock> clock,
                                           std::unique_ptr<engine::InputBackend> input,
                                           const PhoneOptions& phone = {});
  ~ProjectHost();
  ProjectHost(const ProjectHost&) = delete;
  ProjectHost& operator=(const ProjectHost&) = delete;

  engine::Engine& engine() { return *engine_; }

  // SIGINT or SIGTERM arrived since Open (or another stop was asked for).
  static bool StopRequested();

 private:
  ProjectHost() = default;
  static std::unique_ptr<ProjectHost> OpenChecked(const std::string& project,
                                                  const std::optional<std::string>& dataDir,
                                                  const std::vector<std::string>& sets,
                                                  std::unique_ptr<engine::Clock> clock,
                                                  std::unique_ptr<engine::InputBackend> input,
                                                  const PhoneOptions& phone);
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace velhost
