#include "UpdateCommand.h"

#include <chrono>
#include <thread>

#include "ProjectHost.h"
#include "RunOptions.h"
#include "engine/input/HeadlessInput.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/SystemClock.h"
#include "host/VelGlobal.h"
#include "resources/ResourcesManager.h"
#include "resources/UIMessageBox.h"
#include "resources/UIResourcesUpdate.h"
#include "uikit/UILabel.h"

namespace velhost {
namespace {

resources::UIMessageBox* ShownBox(engine::Engine& engine) {
  resources::UIMessageBox* found = nullptr;
  engine.scenes().ForEachRoot([&](engine::GameObject& root) {
    if (found == nullptr) found = root.GetComponentInChildren<resources::UIMessageBox>(false);
  });
  return found;
}

std::string Text(uikit::UILabel* label) {
  return label != nullptr ? label->text : std::string();
}

}  // namespace

int UpdateProject(const UpdateOptions& options) {
  using engine::Log;
  const std::unique_ptr<ProjectHost> host = ProjectHost::Open(
      options.project, options.dataDir, options.sets, std::make_unique<engine::SystemClock>(),
      std::make_unique<engine::HeadlessInput>());
  if (!host) return kExitBadInput;
  engine::Engine& engine = host->engine();
  resources::ResourcesManager& facade = resources::ResourcesManager::GetInstance(engine);
  bool finished = false;
  const engine::TaskHandle phase =
      facade.StartTask(facade.Initialize([&finished] { finished = true; }));

  const auto start = std::chrono::steady_clock::now();
  const auto frameBudget = std::chrono::duration<double>(1.0 / 60);
  int code = kExitOk;
  for (;;) {
    const auto frameStart = std::chrono::steady_clock::now();
    engine.Step();
    if (finished) {
      Log::Info("velhost update: the packs in " + host::VelGlobal::AssetBundlesDownloadPath() +
                " are up to date");
      break;
    }
    if (resources::UIMessageBox* box = ShownBox(engine)) {
      Log::Error("velhost update: stopped at the message \"" + Text(box->mlabelMessage()) + "\"");
      code = kExitErrorLogged;
      break;
    }
    if (phase.IsDone()) {  // a maintenance notice ends the phase without a box
      resources::UIResourcesUpdate* panel = facade.uiupdate();
      Log::Error("velhost update: stopped at the notice \"" +
                 (panel != nullptr ? Text(panel->label_plan()) : std::string()) + "\"");
      code = kExitErrorLogged;
      break;
    }
    if (ProjectHost::StopRequested()) {
      Log::Error("velhost update: stopped by a signal before the packs were up to date");
      code = kExitErrorLogged;
      break;
    }
    if (std::chrono::duration<double>(frameStart - start).count() > options.timeout) {
      Log::Error("velhost update: wall-clock limit reached");
      code = kExitTimeout;
      break;
    }
    std::this_thread::sleep_until(frameStart + frameBudget);
  }
  engine.Shutdown();
  return code;
}

}  // namespace velhost
