#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/task/Task.h"
#include "resources/UpdatePhaseHost.h"

namespace resources {

// The update phase of start-up, run as tasks on the resource facade's component: local folders,
// the update configuration (maintenance notice, forced update), seeding the download directory
// from the packaged packs on the first run of an app version, the pack download, the pack
// manager and the three preloads. Every failure ends in a message box whose first button runs
// the phase again and whose second quits the app.
class UpdatePhase {
 public:
  // `owner` runs the tasks and `host` outlives the phase (the facade owns both).
  UpdatePhase(engine::Component& owner, UpdatePhaseHost& host) : owner_(&owner), host_(host) {}

  // `onInitFinished` is called once the whole phase has succeeded.
  engine::Task Initialize(std::function<void()> onInitFinished);
  engine::Task InitializeUserFilesDownloadDirectory();
  // On the first run of an app version only (its download directory does not exist yet).
  engine::Task InitializeAssetBundlesDownloadDirectory();
  // The pack manager on the packs of the host's resource mode (the download directory in
  // Internet mode), then the script, data and game-configuration packs loaded.
  static engine::Task OpenPacks(UpdatePhaseHost& host);

 private:
  void ShowRetryBox(const std::string& message, std::function<void()> onInitFinished);

  engine::Ref<engine::Component> owner_;
  UpdatePhaseHost& host_;
};

}  // namespace resources
