#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "ProjectHost.h"
#include "RunOptions.h"
#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/time/ManualClock.h"
#include "engine/time/SystemClock.h"
#include "host/VelGlobal.h"
#include "resources/AssetBundleManager.h"
#include "resources/ResourcesManager.h"
#include "resources/UpdatePhase.h"

namespace velhost {
namespace {

// Internet mode: opens the packs installed in the download folder before the first scene, as
// the update phase does after a download; false when the script pack is not there.
bool OpenInstalledPacks(engine::Engine& engine) {
  resources::ResourcesManager& facade = resources::ResourcesManager::GetInstance(engine);
  resources::UpdatePhaseHost& host = facade;
  host.SetLoadResourcesMode(host::ResourceMode::Internet);
  const engine::TaskHandle open = facade.StartTask(resources::UpdatePhase::OpenPacks(host));
  for (int frame = 0; frame < 600 && !open.IsDone(); ++frame) engine.Step();
  std::string error;
  if (open.IsDone() && resources::AssetBundleManager::GetInstance(engine).GetLoadedAssetBundle(
                           host::VelGlobal::m_luaAssetBundle, error) != nullptr) {
    return true;
  }
  engine::Log::Error("velhost run: no script pack installed in " +
                     host::VelGlobal::AssetBundlesDownloadPath() +
                     (error.empty() ? "" : ": " + error));
  return false;
}

}  // namespace

int RunProject(const RunOptions& options) {
  using engine::Log;
  // Scripted input is checked before the first frame.
  std::vector<engine::InputEvent> scripted;
  if (options.inputFile) {
    std::ifstream in(*options.inputFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    engine::InputScriptResult parsed = engine::ParseInputScript(text.str());
    if (!parsed.error.empty()) {
      Log::Error(*options.inputFile + ": " + parsed.error);
      return kExitBadInput;
    }
    scripted = std::move(parsed.events);
  }

  std::unique_ptr<engine::Clock> clock;
  engine::ManualClock* manual = nullptr;
  if (options.fixedDt) {
    auto m = std::make_unique<engine::ManualClock>();
    manual = m.get();
    clock = std::move(m);
  } else {
    clock = std::make_unique<engine::SystemClock>();
  }
  auto input = std::make_unique<engine::HeadlessInput>();
  for (const engine::InputEvent& e : scripted) input->Inject(e);
  const std::unique_ptr<ProjectHost> host = ProjectHost::Open(
      options.project, options.dataDir, options.sets, std::move(clock), std::move(input));
  if (!host) return kExitBadInput;
  engine::Engine& engine = host->engine();
  engine::Application& app = engine.application();

  if (options.resources == "internet" && !OpenInstalledPacks(engine)) return kExitBadInput;
  if (!engine.scenes().LoadSceneNow(options.scene)) return kExitBadInput;

  const auto wallStart = std::chrono::steady_clock::now();
  const auto frameBudget = std::chrono::duration<double>(1.0 / options.fps);
  bool timedOut = false;
  long frame = 0;
  while (!ProjectHost::StopRequested() && !app.IsQuitRequested()) {
    if (options.frames && frame >= *options.frames) break;
    const auto frameStart = std::chrono::steady_clock::now();
    if (options.timeout &&
        std::chrono::duration<double>(frameStart - wallStart).count() > *options.timeout) {
      Log::Error("velhost run: wall-clock limit reached");
      timedOut = true;
      break;
    }
    if (manual != nullptr && frame > 0) manual->Advance(*options.fixedDt);
    engine.Step();
    ++frame;
    if (manual == nullptr) std::this_thread::sleep_until(frameStart + frameBudget);
  }
  engine.Shutdown();
  Log::Info("velhost run: stopped after " + std::to_string(frame) + " frames");
  if (timedOut) return kExitTimeout;
  const bool errors =
      Log::Count(engine::LogType::Error) + Log::Count(engine::LogType::Exception) > 0;
  return options.failOnError && errors ? kExitErrorLogged : kExitOk;
}

}  // namespace velhost
