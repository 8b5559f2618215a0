#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velhost {

// Options of `velhost update`.
struct UpdateOptions {
  std::string project = ".";
  std::optional<std::string> dataDir;  // persistent data folder
  std::vector<std::string> sets;       // FIELD=VALUE setting overrides
  double timeout = 120;                // wall-clock limit in seconds
};

// Runs the update phase of start-up headless against the content server of the settings
// (`m_baseDownloadResourceURL`): the update configuration, seeding, the pack download and the
// pack manager. Exit code 0 once the packs are up to date; 1 when the phase stops at a message
// box or a maintenance notice (its text logged); 2 for bad input; 3 at the wall-clock limit.
int UpdateProject(const UpdateOptions& options);

}  // namespace velhost
