#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "DeviceAudio.h"
#include "ProjectHost.h"
#include "RunOptions.h"
#include "engine/app/StopRequest.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/none/NullAudioOutput.h"
#include "engine/audio/wav/WavFileOutput.h"
#include "RunView.h"
#include "ScriptTools.h"
#include "ScriptWatcher.h"
#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/input/InputScript.h"
#include "engine/input/sdl/SdlWindowInput.h"
#include "engine/log/Log.h"
#include "engine/time/ManualClock.h"
#include "engine/time/SystemClock.h"
#include "engine/trace/TraceScope.h"
#include "host/EntryPoint.h"
#include "host/VelGlobal.h"
#include "resources/AssetBundleManager.h"
#include "resources/ResourcesManager.h"
#include "resources/UpdatePhase.h"
#include "sdk/PhoneSimulator.h"

namespace velhost {
namespace {

// Internet mode: opens the packs installed in the download folder before the first scene, as
// the update phase does after a download; false when the script pack is not there.
bool OpenInstalledPacks(engine::Engine& engine, const RunOptions& options) {
  // Nothing installed at all: say how to install rather than fail on every pack.
  const std::string folder = host::VelGlobal::AssetBundlesDownloadPath();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(folder + host::VelGlobal::platformName, ec)) {
    engine::Log::Error("velhost run: no script pack installed in " + folder +
                       ": no packs are installed there; `velhost update " + options.project +
                       (options.dataDir ? " --data-dir " + *options.dataDir : "") +
                       "` installs them");
    return false;
  }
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

// The largest scripted input file taken.
constexpr std::uintmax_t kMaxInputBytes = 64 << 20;

// The whole scripted input file, or nothing with the reason in `error`.
std::optional<std::string> ReadInputFile(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    error = "no such file";
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    error = "not a regular file";
    return std::nullopt;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxInputBytes) {
    error = ec ? "cannot read: " + ec.message()
               : "larger than " + std::to_string(kMaxInputBytes >> 20) + " MiB";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::string("cannot read: ") + std::strerror(errno);
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = "cannot read";
    return std::nullopt;
  }
  return text.str();
}

// The view options from the command line; false (error logged) when they don't parse.
bool ReadViewOptions(const RunOptions& options, ViewOptions& view) {
  if (options.size && !ParseSize(*options.size, view.width, view.height)) {
    engine::Log::Error("--size " + *options.size +
                       ": expected WIDTHxHEIGHT, each from 1 to 16384 (for example 1280x720)");
    return false;
  }
  if (!options.screenshotEvery.empty()) {
    const std::string& n = options.screenshotEvery[0];
    char* end = nullptr;
    const long every = std::strtol(n.c_str(), &end, 10);
    if (n.empty() || *end != '\0' || every < 1) {
      engine::Log::Error("--screenshot-every " + n + ": N must be a whole number of at least 1");
      return false;
    }
    view.screenshotEvery = every;
    // Paths are taken from the starting folder: the project host later moves the working
    // directory into the project's client folder.
    view.screenshotDir = std::filesystem::absolute(options.screenshotEvery[1]).string();
  }
  if (options.screenshot) view.screenshot = std::filesystem::absolute(*options.screenshot).string();
  view.window = options.window;
  view.vsync = options.window && !options.fps && !options.fixedDt;
  view.title = std::filesystem::absolute(options.project).lexically_normal().filename().string();
  if (view.title.empty())
    view.title = std::filesystem::absolute(options.project).lexically_normal().parent_path()
                     .filename().string();
  return true;
}

// A changed script restarts the script host in the same process and window: the state is
// released (`ReleaseGame`, then closed) and the first scene loaded again, which starts a new
// state, its preload and `StartGame`. A script that fails to load leaves the host waiting for
// the next change.
void RestartOnChange(engine::Engine& engine, ScriptWatcher& watcher, const std::string& scene) {
  const std::optional<std::string> changed = watcher.Poll();
  if (!changed) return;
  engine::Log::Info("velhost run: " + *changed + " changed, restarting the scripts");
  host::EntryPoint::Instance(engine).ReleaseGame();
  engine.scenes().LoadSceneNow(scene);
}

// Where the sound goes: the WAV file when asked for (its writer is kept in `wav`), else nowhere
// for now (a window's device comes from DeviceAudio once open). Null (error logged) when the
// file cannot be made.
std::unique_ptr<engine::AudioOutput> OpenAudio(const RunOptions& options,
                                               engine::WavFileOutput*& wav) {
  std::string error;
  if (options.audioOut) {
    auto file =
        engine::WavFileOutput::Open(*options.audioOut, engine::NullAudioOutput::kRate, error);
    if (!file) engine::Log::Error("--audio-out: " + error);
    wav = file.get();
    return file;
  }
  return std::make_unique<engine::NullAudioOutput>();
}

}  // namespace

int RunProject(const RunOptions& options) {
  using engine::Log;
  const auto runStart = std::chrono::steady_clock::now();
  ViewOptions viewOptions;
  if (!ReadViewOptions(options, viewOptions)) return kExitBadInput;
  // Scripted input is checked before the first frame.
  std::vector<engine::InputEvent> scripted;
  if (options.inputFile) {
    std::string error;
    const std::optional<std::string> text = ReadInputFile(*options.inputFile, error);
    if (!text) {
      Log::Error("--input " + *options.inputFile + ": " + error);
      return kExitBadInput;
    }
    engine::InputScriptResult parsed = engine::ParseInputScript(*text);
    if (!parsed.error.empty()) {
      Log::Error(*options.inputFile + ": " + parsed.error);
      return kExitBadInput;
    }
    scripted = std::move(parsed.events);
  }

  // Taken from the starting folder: the project host moves the working directory.
  const std::string profileFile =
      options.profile ? std::filesystem::absolute(*options.profile).string() : std::string();

  std::unique_ptr<engine::Clock> clock;
  engine::ManualClock* manual = nullptr;
  if (options.fixedDt) {
    auto m = std::make_unique<engine::ManualClock>();
    manual = m.get();
    clock = std::move(m);
  } else {
    clock = std::make_unique<engine::SystemClock>();
  }
  auto headless = std::make_unique<engine::HeadlessInput>();
  for (const engine::InputEvent& e : scripted) headless->Inject(e);
  std::string viewError;
  const std::unique_ptr<RunView> view = RunView::Open(viewOptions, viewError);
  if (options.watch && options.resources != "local") {
    Log::Error("--watch: only with --resources local (scripts from the project's Lua folder)");
    return kExitBadInput;
  }
  if (!view) {
    Log::Error("velhost run: " + viewError);
    return kExitBadInput;
  }
  engine::WavFileOutput* wav = nullptr;
  std::unique_ptr<engine::AudioOutput> audio = OpenAudio(options, wav);
  if (!audio) return kExitBadInput;
  // A window plays on the default device (none, with a warning, when there is no device).
  std::unique_ptr<DeviceAudio> device;
  if (options.window && !options.audioOut) device = std::make_unique<DeviceAudio>();
  std::unique_ptr<engine::InputBackend> input;
  engine::SdlWindowInput* windowInput = nullptr;
  if (viewOptions.window) {
    auto w = std::make_unique<engine::SdlWindowInput>(std::move(headless));
    windowInput = w.get();
    input = std::move(w);
  } else {
    input = std::move(headless);
  }
  const std::unique_ptr<ProjectHost> host = ProjectHost::Open(
      options.project, options.dataDir, options.sets, std::move(clock), std::move(input),
      PhoneOptions{options.platformFile, options.platformJournal});
  if (!host) return kExitBadInput;
  engine::Engine& engine = host->engine();
  engine.audio().SetOutput(std::move(audio));
  engine::Application& app = engine.application();
  engine.screen().SetResolution(viewOptions.width, viewOptions.height);
  if (windowInput != nullptr) view->Connect(engine, *windowInput);
  view->ShowOverlay(host::VelGlobal::ShowStatsOverlay);

  RunView* shown = view.get();
  const std::unique_ptr<ScriptTools> tools =
      ScriptTools::Start(options, profileFile, host::VelGlobal::LuaPath(host::ResourceMode::Local),
                         [shown] { shown->KeepAnswering(); });
  if (!tools) return kExitBadInput;
  if (options.resources == "internet" && !OpenInstalledPacks(engine, options)) return kExitBadInput;
  tools->BeforeScripts();
  if (!engine.scenes().LoadSceneNow(options.scene)) return kExitBadInput;
  std::unique_ptr<ScriptWatcher> watcher;
  if (options.watch) {
    const std::string folder = host::VelGlobal::LuaPath(host::ResourceMode::Local);
    watcher = std::make_unique<ScriptWatcher>(folder);
    Log::Info("velhost run: watching " + folder + " for changes");
  }

  // A fixed step runs flat out unless a frame rate is asked for too: then the simulated clock
  // advances by the step while frames keep pace with real time.
  const bool paced = !options.fixedDt || options.fps;
  const auto frameBudget = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / options.fps.value_or(60)));
  const auto wallStart = std::chrono::steady_clock::now();
  // The limit also ends a script call that runs past it.
  if (options.timeout) {
    engine::StopRequest::SetDeadline(
        wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(*options.timeout)));
  }
  bool timedOut = false;
  long frame = 0;
  while (!app.IsQuitRequested()) {
    if (options.frames && frame >= *options.frames) break;
    const engine::StopRequest::Reason stop = engine::StopRequest::Pending();
    if (stop == engine::StopRequest::Reason::TimeLimit) {
      Log::Error("velhost run: wall-clock limit reached");
      timedOut = true;
      break;
    }
    if (stop != engine::StopRequest::Reason::None) break;
    const auto frameStart = std::chrono::steady_clock::now();
    if (manual != nullptr && frame > 0) manual->Advance(*options.fixedDt);
    if (watcher) RestartOnChange(engine, *watcher, options.scene);
    if (device) device->Poll(engine);
    {
      const engine::TraceScope trace("frame", engine::TraceKind::Frame);
      engine.Step();
      ++frame;
      view->AfterFrame(engine, frame);
    }
    tools->AfterFrame(view->renderStats());
    if (frame == 1 && options.window) {
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - runStart)
              .count();
      Log::Info("velhost run: first frame shown " + std::to_string(std::lround(ms)) +
                " ms after the start");
    }
    if (paced && !view->vsync()) std::this_thread::sleep_until(frameStart + frameBudget);
  }
  const bool shot = view->Finish(engine);
  engine.Shutdown();
  const bool profiled = tools->Finish();
  bool sound = true;
  if (wav != nullptr) {
    std::string error;
    sound = wav->Finish(error);
    if (!sound) Log::Error("--audio-out: " + error);
  }
  bool journaled = true;
  if (auto* phone = dynamic_cast<sdk::PhoneSimulator*>(&sdk::Phone::Current())) {
    if (const std::string& failed = phone->journal().failure(); !failed.empty()) {
      Log::Error("--platform-journal: " + failed);
      journaled = false;
    }
  }
  Log::Info("velhost run: stopped after " + std::to_string(frame) + " frames");
  if (timedOut) return kExitTimeout;
  if (!shot || !sound || !profiled || !journaled) return kExitErrorLogged;
  const bool errors =
      Log::Count(engine::LogType::Error) + Log::Count(engine::LogType::Exception) > 0;
  return options.failOnError && errors ? kExitErrorLogged : kExitOk;
}

}  // namespace velhost
