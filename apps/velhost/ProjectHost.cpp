/*
 * Opens a project folder for a run: makes its folders, applies its settings, installs the
 * simulated phone and sets up an engine with components and scripts. `OpenChecked` does this in a
 * fixed order, because the settings must be in place before the engine setup reads them and
 * relative paths must be resolved before the working directory moves. Much of the result is
 * process-wide state, namely the settings, the phone, the script source factory, the signal
 * handlers and the working directory, so two hosts at once would overwrite each other's.
 */
#include "ProjectHost.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>

#include "data/tools/DataToolComponents.h"
#include "engine/app/StopRequest.h"
#include "engine/core/JsonDocument.h"
#include "engine/log/Log.h"
#include "host/EntryPoint.h"
#include "host/HostComponents.h"
#include "host/VelGlobal.h"
#include "mapeditor/MapEditorComponents.h"
#include "resources/ResourcesScriptSource.h"
#include "sdk/PhoneSimulator.h"
#include "script/ScriptSurface.h"
#include "startup/StartupComponents.h"

namespace velhost {
namespace {

namespace fs = std::filesystem;
using engine::Log;

// Just records the request; the run loop looks for it before the next frame and ends the run in
// the normal way.
void OnSignal(int) {
  engine::StopRequest::Request(engine::StopRequest::Reason::Signal);
}

std::string Absolute(const fs::path& p) {
  return fs::absolute(p).lexically_normal().string();
}

// The JSON document of `file`; false with the reason logged.
bool ReadJsonFile(const fs::path& file, nlohmann::json& doc) {
  std::error_code ec;
  // Tested before opening, so a folder or a pipe is refused rather than read. The `error_code`
  // form makes a missing file an ordinary answer instead of an exception.
  if (!fs::is_regular_file(fs::status(file, ec))) {
    Log::Error(file.string() + (fs::exists(file, ec) ? ": not a regular file" : ": no such file"));
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  // An empty file sets the fail bit on `text`, not on `in`, so it passes the test below and is
  // left to the parser.
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    Log::Error(file.string() + ": cannot read: " + std::strerror(errno));
    return false;
  }
  std::string notJson;
  doc = engine::ParseJsonDocument(text.str(), notJson);
  if (doc.is_discarded()) {
    Log::Error(file.string() + ": not valid JSON: " + notJson);
    return false;
  }
  return true;
}

// The project's velhost.json, then every --set, override the settings' defaults. The file's
// "platform" section, the phone simulator's, goes to `phone`.
bool ApplySettings(const fs::path& project, const std::vector<std::string>& sets,
                   std::optional<nlohmann::json>& phone) {
  const fs::path file = project / "velhost.json";
  std::error_code ec;
  // `symlink_status` does not follow links, so a velhost.json that is a dangling link is reported
  // as an error and not taken for a missing file.
  if (fs::exists(fs::symlink_status(file, ec))) {
    nlohmann::json doc;
    if (!ReadJsonFile(file, doc)) return false;
    if (doc.is_object() && doc.contains("platform")) {
      // Taken out of the document before the rest is applied, since the section belongs to the
      // phone and is not a setting.
      phone = std::move(doc["platform"]);
      doc.erase("platform");
    }
    if (std::string error = host::VelGlobal::ApplyJson(doc); !error.empty()) {
      Log::Error(file.string() + ": " + error);
      return false;
    }
  }
  for (const std::string& set : sets) {
    // Splits at the first '=': "A=b=c" sets A to "b=c". "A=" passes with an empty value, while
    // "=b" is refused for having no field.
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

// A project holds its scripts (Lua/) or at least its settings (velhost.json, for a project run
// from its packs); anything else is refused before a folder is made in it.
// The phone every SDK call of the run goes to; false with the reason logged.
bool UsePhone(std::optional<nlohmann::json> section, const PhoneOptions& options) {
  std::string origin = "velhost.json: ";
  // The simulator file replaces the section of velhost.json as a whole; the two are not merged.
  // `origin` changes with it, so an error names the file that caused it.
  if (options.simulatorFile) {
    nlohmann::json doc;
    if (!ReadJsonFile(*options.simulatorFile, doc)) return false;
    section = std::move(doc);
    origin = *options.simulatorFile + ": ";
  }
  std::string error;
  std::unique_ptr<sdk::PhoneSimulator> phone =
      sdk::PhoneSimulator::Create(section ? &*section : nullptr, error);
  if (!phone) {
    Log::Error(origin + error);
    return false;
  }
  // The journal is opened before the phone is put to use, so a failure here leaves the current
  // phone in place.
  if (options.journalFile) {
    if (std::string failed = phone->journal().Open(*options.journalFile); !failed.empty()) {
      Log::Error("--platform-journal: " + failed);
      return false;
    }
  }
  sdk::Phone::Use(std::move(phone));
  return true;
}

// Either one is enough. velhost.json needs only to exist here; one of the wrong kind is reported
// when the settings are read.
bool IsProject(const fs::path& project) {
  std::error_code ec;
  return fs::is_directory(project / "Lua", ec) || fs::exists(project / "velhost.json", ec);
}

}  // namespace

// Turns exceptions from the steps below, such as those of the filesystem calls, into the same null
// result as a refused project. The clock and the input are given up by the caller even when this
// fails.
std::unique_ptr<ProjectHost> ProjectHost::Open(const std::string& projectFolder,
                                               const std::optional<std::string>& dataDir,
                                               const std::vector<std::string>& sets,
                                               std::unique_ptr<engine::Clock> clock,
                                               std::unique_ptr<engine::InputBackend> input,
                                               const PhoneOptions& phone) {
  try {
    return OpenChecked(projectFolder, dataDir, sets, std::move(clock), std::move(input), phone);
  } catch (const std::exception& e) {
    Log::Error(std::string("cannot open the project: ") + e.what());
    return nullptr;
  }
}

std::unique_ptr<ProjectHost> ProjectHost::OpenChecked(const std::string& projectFolder,
                                                      const std::optional<std::string>& dataDir,
                                                      const std::vector<std::string>& sets,
                                                      std::unique_ptr<engine::Clock> clock,
                                                      std::unique_ptr<engine::InputBackend> input,
                                                      const PhoneOptions& phone) {
  const fs::path project = fs::absolute(projectFolder).lexically_normal();
  if (!IsProject(project)) {
    Log::Error(project.string() +
               ": not a project folder (it holds neither Lua/ nor velhost.json)");
    return nullptr;
  }
  if (dataDir && dataDir->empty()) {
    Log::Error("--data-dir: must not be empty");
    return nullptr;
  }
  const fs::path client = project / "client";
  std::error_code ec;
  fs::create_directories(client / "Assets", ec);
  fs::create_directories(client / "StreamingAssets", ec);
  // Made absolute while the starting folder is still current: "--data-dir save" given in /w means
  // /w/save, not a folder under the project's client folder.
  const fs::path persistent = dataDir ? fs::absolute(*dataDir) : client / "Persistent";
  fs::create_directories(persistent, ec);
  if (ec) {
    Log::Error("cannot create the project folders: " + ec.message());
    return nullptr;
  }
  std::optional<nlohmann::json> phoneSection;
  if (!ApplySettings(project, sets, phoneSection)) return nullptr;
  if (!UsePhone(std::move(phoneSection), phone)) return nullptr;

  fs::current_path(client, ec);  // the app's working directory
  // The constructor is private, so `make_unique` can't be used here.
  std::unique_ptr<ProjectHost> host(new ProjectHost());
  host->engine_ = std::make_unique<engine::Engine>(std::move(clock), std::move(input));
  engine::Engine& engine = *host->engine_;
  engine::Application& app = engine.application();
  app.SetDataPath(Absolute(client / "Assets"));
  app.SetPersistentDataPath(Absolute(persistent));
  app.SetStreamingAssetsPath(Absolute(client / "StreamingAssets"));
  // These paths and the platform name are read after the settings were applied, and the static
  // copies match what the engine's application holds.
  host::VelGlobal::dataPath = app.dataPath();
  host::VelGlobal::persistentDataPath = app.persistentDataPath();
  host::VelGlobal::streamingAssetsPath = app.streamingAssetsPath();
  app.SetPlatformFolderName(host::VelGlobal::platformName);
  host::RegisterHostComponents(engine.registry());
  // Scripts come from the script pack once the resource mode leaves Local.
  host::EntryPoint::SetScriptSourceFactory(
      [&engine] { return std::make_unique<resources::ResourcesScriptSource>(engine); });
  script::InstallScriptSurface(engine);
  startup::RegisterStartupComponents(engine.registry());
  data::RegisterDataToolComponents(engine.registry());
  mapeditor::RegisterMapEditorComponents(engine.registry());

  // Installed last, so an opening that fails before this leaves the process's signal handling as
  // it was.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  return host;
}

ProjectHost::~ProjectHost() {
  // `engine_` is null if building the engine threw. `RunProject` shuts the engine down itself
  // before the host goes, so `Shutdown` has to bear a second call.
  if (engine_) engine_->Shutdown();
  // Cleared while the engine still exists, as the member is destroyed after this body.
  host::EntryPoint::SetScriptSourceFactory(nullptr);
}

bool ProjectHost::StopRequested() {
  return engine::StopRequest::Requested();
}

}  // namespace velhost
