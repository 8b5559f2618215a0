#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "RunOptions.h"
#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/time/ManualClock.h"
#include "engine/time/SystemClock.h"
#include "host/HostComponents.h"
#include "host/VelGlobal.h"
#include "host/EntryPoint.h"
#include "resources/AssetBundleManager.h"
#include "resources/ResourcesManager.h"
#include "resources/ResourcesScriptSource.h"
#include "resources/UpdatePhase.h"
#include "script/ScriptSurface.h"

namespace velhost {
namespace {

namespace fs = std::filesystem;
std::atomic<bool> g_stop{false};

void OnSignal(int) {
  g_stop.store(true);
}

std::string Absolute(const fs::path& p) {
  return fs::absolute(p).lexically_normal().string();
}

// The project's velhost.json, then every --set, override the settings' defaults.
bool ApplySettings(const fs::path& project, const std::vector<std::string>& sets) {
  using engine::Log;
  const fs::path file = project / "velhost.json";
  if (fs::exists(file)) {
    std::ifstream in(file, std::ios::binary);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
      Log::Error(file.string() + ": not valid JSON");
      return false;
    }
    if (std::string error = host::VelGlobal::ApplyJson(doc); !error.empty()) {
      Log::Error(file.string() + ": " + error);
      return false;
    }
  }
  for (const std::string& set : sets) {
    const std::size_t eq = set.find('=');
    if (eq == std::string::npos || eq == 0) {
      Log::Error("--set " + set + ": expected FIELD=VALUE");
      return false;
    }
    if (std::string error = host::VelGlobal::Set(set.substr(0, eq), set.substr(eq + 1));
        !error.empty()) {
      Log::Error("--set: " + error);
      return false;
    }
  }
  return true;
}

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
  const fs::path project = fs::absolute(options.project).lexically_normal();
  const fs::path client = project / "client";
  std::error_code ec;
  fs::create_directories(client / "Assets", ec);
  fs::create_directories(client / "StreamingAssets", ec);
  const fs::path persistent =
      options.dataDir ? fs::absolute(*options.dataDir) : client / "Persistent";
  fs::create_directories(persistent, ec);
  if (ec) {
    Log::Error("cannot create the project folders: " + ec.message());
    return kExitBadInput;
  }

  if (!ApplySettings(project, options.sets)) return kExitBadInput;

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

  fs::current_path(client, ec);  // the app's working directory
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
  engine::Engine engine(std::move(clock), std::move(input));
  engine::Application& app = engine.application();
  app.SetDataPath(Absolute(client / "Assets"));
  app.SetPersistentDataPath(Absolute(persistent));
  app.SetStreamingAssetsPath(Absolute(client / "StreamingAssets"));
  host::VelGlobal::dataPath = app.dataPath();
  host::VelGlobal::persistentDataPath = app.persistentDataPath();
  host::VelGlobal::streamingAssetsPath = app.streamingAssetsPath();
  app.SetPlatformFolderName(host::VelGlobal::platformName);
  host::RegisterHostComponents(engine.registry());
  // Scripts come from the script pack once the resource mode leaves Local.
  host::EntryPoint::SetScriptSourceFactory(
      [&engine] { return std::make_unique<resources::ResourcesScriptSource>(engine); });
  script::InstallScriptSurface(engine);

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  if (options.resources == "internet" && !OpenInstalledPacks(engine)) return kExitBadInput;
  if (!engine.scenes().LoadSceneNow(options.scene)) return kExitBadInput;

  const auto wallStart = std::chrono::steady_clock::now();
  const auto frameBudget = std::chrono::duration<double>(1.0 / options.fps);
  bool timedOut = false;
  long frame = 0;
  while (!g_stop.load() && !app.IsQuitRequested()) {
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
  host::EntryPoint::SetScriptSourceFactory(nullptr);
  Log::Info("velhost run: stopped after " + std::to_string(frame) + " frames");
  if (timedOut) return kExitTimeout;
  const bool errors =
      Log::Count(engine::LogType::Error) + Log::Count(engine::LogType::Exception) > 0;
  return options.failOnError && errors ? kExitErrorLogged : kExitOk;
}

}  // namespace velhost
