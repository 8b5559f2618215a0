/*
 * Runs the start-up update as one coroutine that talks to the screen and the pack manager through
 * the host. Initialize fetches and obeys the update configuration, seeds the download folder from
 * packaged files, downloads packs and opens them, in that order, since each step relies on what
 * the one before left on disk or in the host. Where it stops early it returns without calling
 * onInitFinished; after a failure, the retry button starts a fresh Initialize from the top.
 */
#include "resources/UpdatePhase.h"

#include <filesystem>
#include <system_error>

#include "data/FileBytes.h"
#include "data/OrnLanguage.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebRequests.h"
#include "host/AnalyticsEvents.h"
#include "host/VelGlobal.h"
#include "resources/PackPath.h"
#include "resources/ResourceDownloader.h"
#include "resources/UpdateConfiguration.h"

namespace resources {
namespace {

namespace fs = std::filesystem;
using engine::Log;
using host::ResourceMode;
using host::VelGlobal;

std::string Text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// Returns as soon as the box is requested, so callers must end their own run afterwards; the retry
// is a new task on the owner, carrying the same completion callback. The callback tests its Ref to
// the owner before it touches this.
void UpdatePhase::ShowRetryBox(const std::string& message, std::function<void()> onInitFinished) {
  host_.ShowMessageBox(host_.Format(message), host_.Format("重试"),
                       [this, owner = owner_, onInitFinished](bool retry) {
                         if (!owner) return;  // the facade is gone, and the phase with it
                         if (retry) {
                           owner->StartTask(Initialize(onInitFinished));
                         } else {
                           owner->engine().application().RequestQuit();
                         }
                       });
}

engine::Task UpdatePhase::Initialize(std::function<void()> onInitFinished) {
  engine::Engine& engine = owner_->engine();
  Log::Info("初始化资源管理器>>>>>>>>>>>>>>>> ");
  // OpenPacks reads this mode back from the host, which is how it comes to use the download folder
  // as its base.
  host_.SetLoadResourcesMode(ResourceMode::Internet);
  co_await InitializeUserFilesDownloadDirectory();

  // Both flags live in the coroutine frame, because the download callback below writes to them by
  // reference while this task is suspended.
  bool downloadFinished = false;
  bool downloadSuccess = false;
  host_.ShowProgressPanel();

  const std::string url =
      VelGlobal::CreateRandomUrl(VelGlobal::BaseDownloadResourceURL() + VelGlobal::UpdateFileName);
  const std::shared_ptr<engine::WebRequest> request =
      engine.web().Send(ResourceDownloader::Fetch(url, VelGlobal::HttpMaxBodyBytes()));
  co_await engine::WaitForRequest(request);
  Log::Info("请求更新配置文件:" + url + " " + Log::Flag(request->isHttpError()) + " " +
            Log::Flag(request->isNetworkError()));
  if (!request->succeeded()) {
    Log::Error("请求更新配置文件失败:" + url);
    Log::Error(VelGlobal::UpdateFileName + ": " +
               (request->isHttpError() ? "HTTP " + std::to_string(request->responseCode())
                                       : request->error()) +
               " at " + url);
    host::AnalyticsEvents::ReportInstallStep("请求更新配置文件失败");
    ShowRetryBox("请检查网络", onInitFinished);
    co_return;
  }
  host::AnalyticsEvents::ReportInstallStep("请求更新配置文件成功");
  // The raw text is handed over before parsing, so the host has it even when the reply turns out
  // not to be JSON.
  host_.SetUpdateJsonString(request->text());
  const std::optional<UpdateConfiguration> config = UpdateConfiguration::Parse(request->text());
  if (!config) {
    // Nothing in it can be trusted; the user may retry as after a failed fetch.
    Log::Error("The update configuration " + url + " is not JSON");
    ShowRetryBox("请检查网络", onInitFinished);
    co_return;
  }
  switch (config->decision()) {
    case UpdateConfiguration::Decision::Maintenance:
      host_.SetStatusText(config->maintenanceMessage);
      // The phase stops here with the panel still open and the notice on it; onInitFinished is not
      // called.
      host_.SetProgress(1);
      co_return;
    case UpdateConfiguration::Decision::ForcedUpdate:
      host_.ShowMessageBox(config->updateMessage, host_.Format("前往"),
                           [owner = owner_, link = config->updateUrl](bool go) {
                             if (!owner) return;
                             if (go) {
                               owner->engine().application().OpenURL(link);
                             } else {
                               owner->engine().application().RequestQuit();
                             }
                           });
      co_return;
    case UpdateConfiguration::Decision::Proceed:
      break;
  }
  host_.SetProgress(1);
  co_await engine::NextFrame();

  co_await InitializeAssetBundlesDownloadDirectory();
  co_await engine::NextFrame();

  // A pack that does not open is no longer installed (the pack manager drops it from the local
  // list): it is fetched once more, and the phase fails if it still does not open.
  for (int attempt = 0;; ++attempt) {
    // Cleared on each pass, otherwise the wait below would end at once on the first pass's result.
    // Attempt 0 is the normal download and attempt 1 the repeat, so one run downloads at most
    // twice.
    downloadFinished = false;
    host_.SetProgress(0);
    co_await ResourceDownloader::GetInstance(engine).UpdateResources([&](bool success) {
      downloadFinished = true;
      downloadSuccess = success;
      host_.SetProgress(1);
      if (success) {
        host_.CloseProgressPanel();
      } else {
        ShowRetryBox("资源下载失败", onInitFinished);
      }
    });
    while (!downloadFinished) co_await engine::NextFrame();
    // The callback has already shown the retry box, so a second one must not be raised here.
    if (!downloadSuccess) co_return;

    co_await OpenPacks(host_);
    // Taking the list also empties it, so the second pass judges only its own failures.
    const std::vector<std::string> failed = host_.TakeFailedPacks();
    if (failed.empty()) break;
    std::string names;
    for (const std::string& name : failed) names += (names.empty() ? "" : ", ") + name;
    if (attempt > 0) {
      Log::Error("Packs that do not open although they were fetched again: " + names);
      ShowRetryBox("资源下载失败", onInitFinished);
      co_return;
    }
    Log::Warning("Packs that do not open, fetched again: " + names);
    // The successful download closed the panel, so it is opened again before the next pass reports
    // progress.
    host_.ShowProgressPanel();
  }
  if (onInitFinished) onInitFinished();
}

// Modes other than Internet and LocalSimulate initialize the pack manager with an empty base and
// preload nothing. Initialization is awaited before the preloads, which then run one after
// another.
engine::Task UpdatePhase::OpenPacks(UpdatePhaseHost& host) {
  const ResourceMode mode = host.LoadResourcesMode();
  std::string base;
  if (mode == ResourceMode::Internet) base = VelGlobal::AssetBundlesDownloadPath();
  if (mode == ResourceMode::LocalSimulate) base = VelGlobal::AssetBundlesOutputPath();
  co_await host.InitializePacks(base, mode);
  if (mode == ResourceMode::Internet || mode == ResourceMode::LocalSimulate) {
    for (const std::string& pack : {VelGlobal::m_luaAssetBundle, VelGlobal::m_dataAssetBundle,
                                    VelGlobal::m_gamecfgAssetBundle}) {
      co_await host.PreloadPack(pack);
    }
  }
}

engine::Task UpdatePhase::InitializeUserFilesDownloadDirectory() {
  const std::string dir = VelGlobal::UserFilesDownloadPath();
  std::error_code ec;
  if (!fs::exists(dir, ec)) {
    // A failure is logged and the phase carries on. The error_code overloads keep file system
    // errors from being thrown out of the task.
    if (fs::create_directories(dir, ec); ec) {
      Log::Error("User files directory not created: " + dir + ": " + ec.message());
    } else {
      Log::Info("创建目录成功 " + dir);
    }
  }
  co_await engine::NextFrame();
}

engine::Task UpdatePhase::InitializeAssetBundlesDownloadDirectory() {
  const engine::Application& app = owner_->engine().application();
  const std::string dir = VelGlobal::AssetBundlesDownloadPath();
  std::error_code ec;
  // The folder's existence alone marks seeding as done, so packaged files are not copied again on
  // later runs, even if an earlier copy was cut short.
  if (fs::exists(dir, ec)) {
    co_await engine::NextFrame();
    co_return;
  }
  if (fs::create_directories(dir, ec); ec) {
    Log::Error("Download directory not created: " + dir + ": " + ec.message());
    co_await engine::NextFrame();
    co_return;
  }
  Log::Info("创建目录成功 " + dir);

  // Packaged files are read with the application's loader, relative to the packaged folder.
  const std::string packaged = VelGlobal::platformName + "/";
  // Used in log messages only; the reads go through the packaged prefix.
  const std::string localBase = VelGlobal::AssetBundlesLocalPath();
  std::string error;
  const auto version = app.ReadPackagedFile(packaged + VelGlobal::VersionFileName, &error);
  if (!version) {
    // An app that ships no packs has none: a warning, the downloader then fetches every pack.
    Log::Warning("本地版本文件不存在 " + localBase + VelGlobal::VersionFileName + " " + error);
    co_await engine::NextFrame();
    co_return;
  }

  // The packs first, the version file last and listing only the packs copied: a phase cut off
  // half way leaves no version file, and then the downloader fetches every pack.
  const data::OrnLanguage list(Text(*version));
  data::OrnLanguage copied;
  for (const auto& [path, tag] : list.Entries()) {
    // Checked before the path is joined to the folder or read. A refused entry is skipped and
    // stays out of the copied list, while the rest go on.
    if (const std::string why = PackPath::Refusal(path); !why.empty()) {
      Log::Error("Packaged version file entry \"" + path + "\" refused: " + why);
      continue;
    }
    const auto bytes = app.ReadPackagedFile(packaged + path, &error);
    if (!bytes) {
      Log::Error("本地资源文件不存在 " + localBase + path + " " + error);
      continue;
    }
    try {
      // This is plain string joining, so the download path has to end with a separator. Entry
      // names may contain subfolders, hence the parent is created first.
      const fs::path target = dir + path;
      fs::create_directories(target.parent_path());
      data::FileBytes::Write(target, *bytes);
      // Reached only when the write did not throw. If the second of three packs fails, the list
      // written below names the first and third.
      copied.Set(path, tag);
    } catch (const std::exception& e) {
      Log::Error("Packaged pack not copied: " + path + ": " + e.what());
    }
  }
  try {
    // Written even when no pack was copied, with an empty list. A failure is logged and does not
    // stop the phase.
    ResourceDownloader::WriteToFile(dir + VelGlobal::VersionFileName, copied.GetFormatString());
  } catch (const std::exception& e) {
    Log::Error(std::string("Local version file not written: ") + e.what());
  }
  co_await engine::NextFrame();
}

}  // namespace resources
