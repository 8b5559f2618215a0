#include "resources/ResourceDownloader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "data/FileBytes.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentSingleton.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebRequests.h"
#include "host/AnalyticsEvents.h"
#include "host/VelGlobal.h"
#include "resources/PackPath.h"

namespace resources {
namespace {

using engine::Log;
using host::VelGlobal;

std::string LocalVersionFilePath() {
  return VelGlobal::AssetBundlesDownloadPath() + VelGlobal::VersionFileName;
}

// Removes the temporary files a write killed part-way left in the download folder; a listed
// file is never one of them.
void RemoveStrayTemporaries(const data::OrnLanguage& listed) {
  const std::filesystem::path folder = VelGlobal::AssetBundlesDownloadPath();
  std::vector<std::filesystem::path> strays;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::filesystem::path& path = it->path();
    if (it->is_regular_file(ec) && data::FileBytes::IsTemporaryName(path.filename().string()) &&
        listed.Find(path.lexically_relative(folder).generic_string()) == nullptr) {
      strays.push_back(path);
    }
  }
  for (const std::filesystem::path& path : strays) {
    if (std::filesystem::remove(path, ec))
      Log::Info("Removed the unfinished download " +
                path.lexically_relative(folder).generic_string());
  }
}

}  // namespace

ResourceDownloader& ResourceDownloader::GetInstance(engine::Engine& engine) {
  return engine::ComponentSingleton<ResourceDownloader>::Get(engine);
}

void ResourceDownloader::WriteToFile(const std::string& path, std::string_view text) {
  std::vector<std::uint8_t> bytes = {0xEF, 0xBB, 0xBF};
  bytes.insert(bytes.end(), text.begin(), text.end());
  data::FileBytes::Write(path, bytes);
}

void ResourceDownloader::Reset() {
  m_webFileNames.clear();
  m_webRequests.clear();  // dropping a request abandons its transfer
  m_webFinisheds.clear();
  m_webFaileds.clear();
  m_downloadError = false;
}

engine::Task ResourceDownloader::UpdateResources(std::function<void(bool)> ondownloadFinished) {
  Reset();
  const std::uint64_t run = ++m_run;
  // A newer run took over the lists: this one ends as failed and touches nothing more.
  const auto superseded = [&] {
    if (run == m_run) return false;
    if (ondownloadFinished) ondownloadFinished(false);
    Log::Info("资源下载结束>>>>");
    return true;
  };
  const std::string versionUrl =
      VelGlobal::CreateRandomUrl(VelGlobal::BaseDownloadResourceURL() + VelGlobal::VersionFileName);
  const std::shared_ptr<engine::WebRequest> request = engine().web().Get(versionUrl);
  co_await engine::WaitForRequest(request);
  if (superseded()) co_return;
  Log::Info("请求资源版本文件:" + versionUrl + " " + Log::Flag(request->isHttpError()) + " " +
            Log::Flag(request->isNetworkError()));
  if (!request->succeeded()) {
    Log::Error("请求资源版本文件失败:" + versionUrl);
    if (ondownloadFinished) ondownloadFinished(false);
    Log::Info("资源下载结束>>>>");
    co_return;
  }

  localResourceConfigs = data::OrnLanguage();
  const std::string localPath = LocalVersionFilePath();
  std::error_code exists;
  if (std::filesystem::exists(localPath, exists)) {
    try {
      const std::vector<std::uint8_t> bytes = data::FileBytes::Read(localPath);
      localResourceConfigs.Load(
          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::system_error& e) {
      // Without a readable local list every listed file is fetched again.
      Log::Warning(std::string("Local version file unreadable, updating every pack: ") + e.what());
    }
  }

  RemoveStrayTemporaries(localResourceConfigs);

  const data::OrnLanguage remote(request->text());
  for (Entry& entry : localResourceConfigs.Diff(remote)) {
    if (const std::string why = PackPath::Refusal(entry.first); !why.empty()) {
      Log::Error("Version file entry \"" + entry.first + "\" refused: " + why);
      m_webFaileds.push_back(std::move(entry));
      continue;
    }
    m_webFileNames.push_back(std::move(entry));
  }
  // The packs about to be replaced leave the local list first, so a run cut off at any moment
  // never lists a pack under a version its file does not hold.
  bool dropped = false;
  for (const Entry& entry : m_webFileNames) dropped |= localResourceConfigs.Remove(entry.first);
  if (dropped) {
    try {
      WriteToFile(localPath, localResourceConfigs.GetFormatString());
    } catch (const std::exception& e) {
      Log::Error(std::string("Local version file not written: ") + e.what());
      m_downloadError = true;
    }
  }
  Log::Info("开始下载资源  " + std::to_string(m_webFileNames.size()));
  host::AnalyticsEvents::ReportInstallStep("开始下载资源");

  for (;;) {
    const bool idle = m_webFileNames.empty() && m_webRequests.empty();
    if (m_downloadError || (idle && !m_webFaileds.empty())) {
      host::AnalyticsEvents::ReportInstallStep("资源下载失败");
      Log::Error("有部分资源下载失败   " + std::to_string(m_webFileNames.size()) + "  " +
                 std::to_string(m_webRequests.size()) + "  " +
                 std::to_string(m_webFinisheds.size()) + "  " +
                 std::to_string(m_webFaileds.size()));
      Reset();
      if (ondownloadFinished) ondownloadFinished(false);
      Log::Info("资源下载结束>>>>");
      co_return;
    }
    if (!idle) {
      co_await engine::NextFrame();
      if (superseded()) co_return;
      continue;
    }
    host::AnalyticsEvents::ReportInstallStep("资源下载成功");
    Log::Info("全部更新资源下载完成");
    Reset();
    if (ondownloadFinished) ondownloadFinished(true);
    Log::Info("资源下载结束>>>>");
    co_return;
  }
}

void ResourceDownloader::Update() {
  if (m_downloadError || (m_webFileNames.empty() && m_webRequests.empty())) return;

  if (m_webRequests.size() < maxRequestCount && !m_webFileNames.empty()) {
    Entry entry = std::move(m_webFileNames.front());
    m_webFileNames.erase(m_webFileNames.begin());
    std::string url =
        VelGlobal::CreateRandomUrl(VelGlobal::BaseDownloadResourceURL() + entry.first);
    auto request = engine().web().Get(url);
    m_webRequests.push_back({std::move(request), std::move(url), std::move(entry)});
  }

  std::vector<Download> done;
  std::erase_if(m_webRequests, [&](Download& download) {
    if (!download.request->isDone()) return false;
    done.push_back(std::move(download));
    return true;
  });
  for (const Download& download : done) {
    if (!download.request->succeeded()) {
      Log::Error("资源下载失败   " + download.url);
      m_webFaileds.push_back(download.entry);
      m_downloadError = true;
    } else if (Store(download)) {
      m_webFinisheds.push_back(download.entry);
    } else {
      m_webFaileds.push_back(download.entry);
      m_downloadError = true;
    }
  }
}

float ResourceDownloader::GetRequestProgress() const {
  if (m_webFileNames.empty() && m_webRequests.empty()) return 0;
  double done = static_cast<double>(m_webFinisheds.size());
  for (const Download& download : m_webRequests) done += download.request->downloadProgress();
  const std::size_t total =
      m_webFileNames.size() + m_webRequests.size() + m_webFinisheds.size() + m_webFaileds.size();
  return static_cast<float>(done / static_cast<double>(total < 2 ? 1 : total));
}

bool ResourceDownloader::Store(const Download& download) {
  const std::string& path = download.entry.first;
  const std::string target = VelGlobal::AssetBundlesDownloadPath() + path;
  try {
    // Also the download directory itself, when nothing has made it yet.
    std::filesystem::create_directories(std::filesystem::path(target).parent_path());
    data::FileBytes::Write(target, download.request->bytes());
  } catch (const std::exception& e) {
    Log::Error("资源下载失败   " + download.url + " (" + e.what() + ")");
    return false;
  }
  // The file is in place before the list says so: a crash in between only costs a fetch.
  localResourceConfigs.Set(path, download.entry.second);
  try {
    WriteToFile(LocalVersionFilePath(), localResourceConfigs.GetFormatString());
  } catch (const std::exception& e) {
    Log::Error(std::string("Local version file not written: ") + e.what());
    return false;
  }
  return true;
}

}  // namespace resources
