/*
 * Brings the installed packs up to the server's version list and keeps the local list in step with
 * the files on disk. UpdateResources fetches and checks the remote list, queues the packs that
 * differ, then waits frame by frame while Update, which has to be called repeatedly, starts
 * transfers and passes finished ones to Store. From there write callbacks carry a pack on: its old
 * entry leaves the list, the file is written, the new version is listed. The queues are shared by
 * successive runs, and m_run tells callbacks of an earlier run to leave them alone.
 */
#include "resources/ResourceDownloader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "data/FileBytes.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/io/FileWriteWorker.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentSingleton.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebRequestSpec.h"
#include "engine/web/WebRequests.h"
#include "host/AnalyticsEvents.h"
#include "host/VelGlobal.h"
#include "resources/PackCheck.h"
#include "resources/PackPatch.h"
#include "resources/PackPath.h"
#include "resources/Utility.h"
#include "resources/VersionListSigner.h"

namespace resources {
namespace {

using engine::Log;
using host::VelGlobal;

// The folder and the file name are simply joined, so the download path has to end with a
// separator; the other paths built here rely on that too.
std::string LocalVersionFilePath() {
  return VelGlobal::AssetBundlesDownloadPath() + VelGlobal::VersionFileName;
}

// The version list in the file at `path`. Throws std::system_error.
data::OrnLanguage ReadList(const std::string& path) {
  const std::vector<std::uint8_t> bytes = data::FileBytes::Read(path);
  return data::OrnLanguage(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Removes the temporary files a write killed part-way left in the download folder; a listed
// file is never one of them.
void RemoveStrayTemporaries(const data::OrnLanguage& listed) {
  const std::filesystem::path folder = VelGlobal::AssetBundlesDownloadPath();
  // Paths are collected first and removed after the walk, so the folder does not change under the
  // iterator.
  std::vector<std::filesystem::path> strays;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::filesystem::path& path = it->path();
    const std::string name = path.filename().string();
    if (it->is_regular_file(ec) &&
        (data::FileBytes::IsTemporaryName(name) ||
         engine::FileWriteWorker::IsTemporaryName(name)) &&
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

// `text` as UTF-8 with a byte-order mark.
std::vector<std::uint8_t> MarkedText(std::string_view text) {
  std::vector<std::uint8_t> bytes(3 + text.size());
  bytes[0] = 0xEF;
  bytes[1] = 0xBB;
  bytes[2] = 0xBF;
  std::copy(text.begin(), text.end(), bytes.begin() + 3);
  return bytes;
}

// A version tag the pack builder wrote: the file's MD5 as 32 hexadecimal digits.
bool IsDigestTag(std::string_view version) {
  return version.size() == 32 &&
         version.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

// Tags may hold upper-case digits, so they are lowered before being compared with a computed MD5.
// The cast matters because std::tolower is undefined for negative char values.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

ResourceDownloader& ResourceDownloader::GetInstance(engine::Engine& engine) {
  return engine::ComponentSingleton<ResourceDownloader>::Get(engine);
}

void ResourceDownloader::WriteToFile(const std::string& path, std::string_view text) {
  data::FileBytes::Write(path, MarkedText(text));
}

// Builds the request without sending it, so that a caller can still add to it, as StartDownload
// does with the side file.
engine::WebRequestSpec ResourceDownloader::Fetch(std::string url, std::size_t maxBodyBytes) {
  engine::WebRequestSpec spec = engine::WebRequestSpec::Get(std::move(url));
  spec.timeouts = VelGlobal::DownloadTimeouts();
  spec.maxBodyBytes = maxBodyBytes;
  return spec;
}

// Drops the pack from the version list in `folder`, which has to end with a separator. The pack
// file itself and the list held in memory are not touched. A missing list or a pack that is not
// listed ends the call without a write.
void ResourceDownloader::Uninstall(const std::string& folder, const std::string& pack) {
  const std::string path = folder + VelGlobal::VersionFileName;
  try {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    data::OrnLanguage list = ReadList(path);
    if (!list.Remove(pack)) return;
    WriteToFile(path, list.GetFormatString());
    Log::Info("Pack " + pack + " is no longer listed as installed; the next update fetches it");
  } catch (const std::system_error& e) {
    Log::Error("Pack " + pack + " not dropped from the local version file: " + e.what());
  }
}

// Leaves m_run and m_writesOutstanding alone: a submitted file write can't be called back, so it
// still has to be counted until it reports, and its callback still has to recognise that its run
// is over.
void ResourceDownloader::Reset() {
  m_webFileNames.clear();
  m_patches.clear();
  m_webRequests.clear();  // dropping a request abandons its transfer
  m_toDrop.clear();
  m_dropping.clear();
  m_storing.clear();
  m_unlisted.clear();
  m_listing.clear();
  m_webFinisheds.clear();
  m_webFaileds.clear();
  m_listWriting = false;
  m_patchListPending = false;
  m_restarted.clear();
  m_storedBytes = 0;
  m_storingBytes = 0;
  m_downloadError = false;
}

// Returns why the answer can't be used as a version list, or an empty string. A server may answer
// with an empty body or a web page and still report success, so the text is looked at as well as
// the parsed list. Parsing has already happened, but nothing has acted on the result yet.
std::string ResourceDownloader::ListRefusal(const std::string& text,
                                            const data::OrnLanguage& remote) {
  std::string_view body = text;
  // A byte-order mark is not white space to the search below; left in place, it would hide a
  // leading '<' and make an empty list look filled.
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  const std::size_t first = body.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return "the list is empty";
  if (body[first] == '<') return "the answer is a markup page, not a version list";
  if (remote.Find(Utility::GetPlatformName()) == nullptr)
    return "the list names no manifest pack \"" + Utility::GetPlatformName() + "\"";
  return {};
}

engine::Task ResourceDownloader::UpdateResources(std::function<void(bool)> ondownloadFinished) {
  Reset();
  // Taking a new number is what ends an earlier run: it sees the change after its next wait, and
  // its write callbacks see it when they report.
  const std::uint64_t run = ++m_run;
  const auto fail = [&] {
    if (ondownloadFinished) ondownloadFinished(false);
    Log::Info("资源下载结束>>>>");
  };
  // A newer run took over the lists: this one ends as failed and touches nothing more.
  const auto superseded = [&] {
    if (run == m_run) return false;
    fail();
    return true;
  };
  const std::string versionUrl =
      VelGlobal::CreateRandomUrl(VelGlobal::BaseDownloadResourceURL() + VelGlobal::VersionFileName);
  const std::shared_ptr<engine::WebRequest> request =
      engine().web().Send(Fetch(versionUrl, VelGlobal::HttpMaxBodyBytes()));
  co_await engine::WaitForRequest(request);
  if (superseded()) co_return;
  Log::Info("请求资源版本文件:" + versionUrl + " " + Log::Flag(request->isHttpError()) + " " +
            Log::Flag(request->isNetworkError()));
  if (!request->succeeded()) {
    Log::Error("请求资源版本文件失败:" + versionUrl);
    fail();
    co_return;
  }
  if (!VelGlobal::m_versionListPublicKey.empty()) {
    const std::string signatureUrl = VelGlobal::CreateRandomUrl(
        VelGlobal::BaseDownloadResourceURL() + VelGlobal::VersionFileName +
        std::string(VersionListSigner::kSuffix));
    const std::shared_ptr<engine::WebRequest> signature =
        engine().web().Send(Fetch(signatureUrl, VelGlobal::HttpMaxBodyBytes()));
    co_await engine::WaitForRequest(signature);
    if (superseded()) co_return;
    // The signature covers the bytes as received, so they are checked before being turned into
    // text and parsed.
    const std::string why = signature->succeeded()
                                ? VersionListSigner::Refusal(VelGlobal::m_versionListPublicKey,
                                                             request->bytes(), signature->bytes())
                                : "its signature was not fetched from " + signatureUrl;
    if (!why.empty()) {
      Log::Error("Version list refused: " + why + " (" + versionUrl + ")");
      fail();
      co_return;
    }
  }
  const data::OrnLanguage remote(request->text());
  if (const std::string why = ListRefusal(request->text(), remote); !why.empty()) {
    Log::Error("Version list refused: " + why + " (" + versionUrl + ")");
    fail();
    co_return;
  }

  // Writes an earlier run left in the file writer land before the local list is read.
  co_await engine::WaitUntil{[this] { return m_writesOutstanding == 0; }};
  if (superseded()) co_return;
  localResourceConfigs = data::OrnLanguage();
  const std::string localPath = LocalVersionFilePath();
  std::error_code exists;
  if (std::filesystem::exists(localPath, exists)) {
    try {
      localResourceConfigs = ReadList(localPath);
    } catch (const std::system_error& e) {
      // Without a readable local list every listed file is fetched again.
      Log::Warning(std::string("Local version file unreadable, updating every pack: ") + e.what());
    }
  }

  // Has to follow the wait above: a temporary file of a write still going would otherwise be taken
  // for a stray and removed.
  RemoveStrayTemporaries(localResourceConfigs);

  for (Entry& entry : localResourceConfigs.Diff(remote)) {
    if (const std::string why = PackPath::Refusal(entry.first); !why.empty()) {
      Log::Error("Version file entry \"" + entry.first + "\" refused: " + why);
      // m_downloadError stays unset here, so the remaining packs are still fetched and installed;
      // the run then ends as failed once it is idle, because m_webFaileds is not empty.
      m_webFaileds.push_back(std::move(entry));
      continue;
    }
    m_webFileNames.push_back(std::move(entry));
  }
  // Needs the queue filled above, since a side file is kept only while its pack is waiting there.
  RemoveStalePartials();
  // Installed versions that a patch may start from.
  data::OrnLanguage bases;
  if (VelGlobal::UsePackPatches) {
    for (const Entry& entry : m_webFileNames) {
      const std::string* tag = localResourceConfigs.Find(entry.first);
      std::error_code ec;
      // Both tags have to be digests, because a patch is looked up by the MD5 it starts from and
      // the MD5 it leads to.
      if (tag != nullptr && PatchList::IsDigest(*tag) && PatchList::IsDigest(entry.second) &&
          std::filesystem::is_regular_file(VelGlobal::AssetBundlesDownloadPath() + entry.first,
                                           ec))
        bases.Set(entry.first, *tag);
    }
  }
  // A current pack whose file does not open is no longer installed: it leaves the list and is
  // fetched again.
  bool dropped = false;
  // Comes after the bases were gathered, so a pack dropped here has no base and is fetched whole
  // instead of being patched from a file that does not open.
  for (const Entry& entry : remote.Entries()) {
    const std::string* installed = localResourceConfigs.Find(entry.first);
    if (installed == nullptr || *installed != entry.second ||
        !PackPath::Refusal(entry.first).empty())
      continue;
    const std::string why =
        PackCheck::InstalledRefusal(VelGlobal::AssetBundlesDownloadPath() + entry.first);
    if (why.empty()) continue;
    Log::Warning("Installed pack " + entry.first + " does not open (" + why +
                 "); it is fetched again");
    localResourceConfigs.Remove(entry.first);
    dropped = true;
    m_webFileNames.push_back(entry);
  }
  // The removals above went straight into the list and filled neither waiting queue, so WriteList
  // has to be forced or it would return without writing.
  if (dropped) WriteList(true);
  if (!bases.Entries().empty()) {
    // Holds Update back while the patch list is on its way. The packs are already queued, and
    // without this Update would start whole downloads for packs that have a patch.
    m_patchListPending = true;
    co_await FetchPatchList(run, bases);
    if (superseded()) co_return;
    m_patchListPending = false;
  }
  Log::Info("开始下载资源  " + std::to_string(m_webFileNames.size()));
  host::AnalyticsEvents::ReportInstallStep("开始下载资源");

  for (;;) {
    // After a failure the files already downloaded are still written and recorded, and no run
    // ends before the list it wrote is on disk.
    const bool writing =
        !m_toDrop.empty() || !m_storing.empty() || !m_unlisted.empty() || m_listWriting;
    const bool idle = m_webFileNames.empty() && m_webRequests.empty() && !writing;
    // There are two ways to fail. A download error ends the run as soon as pending writes are
    // done, even with packs still queued; refused entries alone let the queue run dry first.
    if ((m_downloadError && !writing) || (idle && !m_webFaileds.empty())) {
      host::AnalyticsEvents::ReportInstallStep("资源下载失败");
      Log::Error("有部分资源下载失败   " + std::to_string(m_webFileNames.size()) + "  " +
                 std::to_string(inFlightCount()) + "  " + std::to_string(m_webFinisheds.size()) +
                 "  " + std::to_string(m_webFaileds.size()));
      std::string failed;
      for (const Entry& entry : m_webFaileds) failed += (failed.empty() ? "" : ", ") + entry.first;
      Log::Error("Packs not installed: " + failed);
      // Clears the queues before the caller is told. A callback may ask for a new update, and a
      // reset after it could wipe what that run had set up.
      Reset();
      fail();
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

// Fills m_patches for the queued packs. Each failure here is soft: m_patches stays empty and
// StartDownload fetches whole packs. `installed` names the packs that may be patched, with the
// tags their files have now.
engine::Task ResourceDownloader::FetchPatchList(std::uint64_t run,
                                                const data::OrnLanguage& installed) {
  const std::string listUrl = VelGlobal::CreateRandomUrl(VelGlobal::BaseDownloadResourceURL() +
                                                         std::string(PatchList::kFileName));
  const std::shared_ptr<engine::WebRequest> list =
      engine().web().Send(Fetch(listUrl, VelGlobal::HttpMaxBodyBytes()));
  std::shared_ptr<engine::WebRequest> signature;
  if (!VelGlobal::m_versionListPublicKey.empty()) {
    // Sent before the list is waited for, so both transfers run side by side.
    signature = engine().web().Send(
        Fetch(VelGlobal::CreateRandomUrl(VelGlobal::BaseDownloadResourceURL() +
                                         std::string(PatchList::kFileName) +
                                         std::string(VersionListSigner::kSuffix)),
              VelGlobal::HttpMaxBodyBytes()));
  }
  co_await engine::WaitForRequest(list);
  if (signature) co_await engine::WaitForRequest(signature);
  // After a newer run has started, m_webFileNames and m_patches are that run's and must not be
  // touched.
  if (run != m_run) co_return;
  std::string why;
  if (!list->succeeded()) {
    why = "the patch list was not fetched (" + list->error() + ")";
  } else if (signature) {
    why = signature->succeeded()
              ? VersionListSigner::Refusal(VelGlobal::m_versionListPublicKey, list->bytes(),
                                           signature->bytes())
              : "the patch list's signature was not fetched (" + signature->error() + ")";
  }
  // Tested before `why` is reported: a server without patches is a normal case and gets an
  // information line, not a warning.
  if (list->responseCode() == 404 && !list->isNetworkError()) {
    Log::Info("No pack patches on the server (" + listUrl + ")");
    co_return;
  }
  if (!why.empty()) {
    Log::Warning("Pack patches not used, fetching whole packs: " + why + " (" + listUrl + ")");
    co_return;
  }
  const PatchList patches(list->text());
  for (const Entry& entry : m_webFileNames) {
    const std::string* base = installed.Find(entry.first);
    if (base == nullptr) continue;
    // Pack name, installed tag and wanted tag all have to match; a patch from another old version
    // would not fit the file on disk.
    const PatchList::Patch* patch = patches.Find(entry.first, *base, entry.second);
    if (patch == nullptr) continue;
    // A patch counts against the caps of a pack.
    if (const std::uint64_t cap = VelGlobal::PackLimits().maxUncompressedBytes; patch->size > cap) {
      Log::Warning("Patch of pack " + entry.first + " not used, fetching the whole pack: it is " +
                   std::to_string(patch->size) + " bytes, more than the " + std::to_string(cap) +
                   " bytes a pack may hold");
      continue;
    }
    m_patches.emplace(entry.first, *patch);
  }
  Log::Info("Pack patches: " + std::to_string(m_patches.size()) + " of " +
            std::to_string(m_webFileNames.size()) + " packs");
}

// Drives the transfers of the current run: starts at most one per call, then deals with those that
// have finished. It does nothing after a download error, so no new pack is started while
// UpdateResources waits for the last writes.
void ResourceDownloader::Update() {
  if (m_downloadError || m_patchListPending || (m_webFileNames.empty() && m_webRequests.empty()))
    return;

  // m_storingBytes counts packs held in memory until they are written, so a slow disk holds back
  // new downloads. Transfers already running are not counted, and the total can go past
  // maxStoringBytes when they finish.
  if (m_webRequests.size() < maxRequestCount && m_storingBytes < maxStoringBytes &&
      !m_webFileNames.empty()) {
    Entry entry = std::move(m_webFileNames.front());
    m_webFileNames.erase(m_webFileNames.begin());
    StartDownload(std::move(entry));
  }
  // The validator of the bytes arriving in a side file is kept beside them.
  for (Download& download : m_webRequests) {
    const std::string& validator = download.request->validator();
    if (download.partial && !validator.empty() && validator != download.partial->validator())
      download.partial->Record(download.entry.second, validator);
  }

  // Finished transfers leave m_webRequests before they are handled, so a pack put back in the
  // queue below is not counted as in flight too.
  std::vector<Download> done;
  std::erase_if(m_webRequests, [&](Download& download) {
    if (!download.request->isDone()) return false;
    done.push_back(std::move(download));
    return true;
  });
  for (const Download& download : done) {
    if (download.patch) {
      std::string why;
      const std::optional<std::vector<std::uint8_t>> pack = ApplyPatch(download, why);
      // A patched pack that Store refuses also falls through to the whole download; Store has
      // logged the reason by then.
      if (pack && Store(download.entry, download.url, *pack)) continue;
      if (!pack) {
        Log::Warning("Patch of pack " + download.entry.first + " not used, fetching the whole " +
                     "pack: " + why + " (" + download.url + ")");
      }
      // The whole pack is next.
      m_patches.erase(download.entry.first);
      m_webFileNames.insert(m_webFileNames.begin(), download.entry);
      continue;
    }
    // HTTP 416 says the range asked for starts past the end of the server's file. With all 500
    // bytes of a 500-byte pack kept, the request starts at byte 500 and gets this answer although
    // nothing is missing. m_restarted allows one fresh start for each pack in a run; a second 416
    // goes on to the ordinary handling below.
    if (download.partial && download.request->responseCode() == 416 &&
        std::find(m_restarted.begin(), m_restarted.end(), download.entry.first) ==
            m_restarted.end()) {
      // All of the file was kept (a try cut off just before it was stored)?
      if (IsDigestTag(download.entry.second)) {
        try {
          const std::vector<std::uint8_t> kept =
              data::FileBytes::Read(download.partial->bytesPath());
          if (Utility::MD5(kept) == Lower(download.entry.second) &&
              Store(download.entry, download.url, kept))
            continue;
        } catch (const std::exception&) {
        }
      }
      // The kept bytes are not a start of the file the server has: from zero, once.
      Log::Info("Pack " + download.entry.first + ": the kept part was refused, fetching it whole");
      download.partial->Remove();
      m_restarted.push_back(download.entry.first);
      m_webFileNames.insert(m_webFileNames.begin(), download.entry);
      continue;
    }
    if (const auto pack = DownloadedPack(download);
        pack && Store(download.entry, download.url, *pack)) {
      continue;
    }
    // Bytes that were refused are not resumed; a transfer cut short keeps what arrived.
    if (download.partial && download.request->succeeded()) download.partial->Remove();
    m_webFaileds.push_back(download.entry);
    // The other finished transfers in this batch are still handled; from the next call on Update
    // returns at once.
    m_downloadError = true;
  }
}

// Sends the request for one pack, as its patch if m_patches holds one, else whole. Only whole
// packs fetched over HTTP get a side file and can be resumed; patches and other URL schemes arrive
// in memory.
void ResourceDownloader::StartDownload(Entry entry) {
  const std::string folder = VelGlobal::AssetBundlesDownloadPath();
  std::optional<PatchList::Patch> patch;
  if (const auto found = m_patches.find(entry.first); found != m_patches.end())
    patch = found->second;
  std::string url = VelGlobal::CreateRandomUrl(
      VelGlobal::BaseDownloadResourceURL() +
      PackPath::UrlPath(patch ? PatchList::PathOf(*patch) : entry.first));
  // A pack, or a patch to one, is never larger than what the pack caps let a pack hold.
  engine::WebRequestSpec spec = Fetch(url, VelGlobal::PackLimits().maxUncompressedBytes);
  std::optional<PartialDownload> partial;
  if (!patch && (url.starts_with("http://") || url.starts_with("https://"))) {
    partial.emplace(folder, entry.first);
    const std::uint64_t kept = partial->KeptFor(entry.second);
    // Nothing kept can serve this version, so leftovers are cleared before a new body is written
    // in their place.
    if (kept == 0) partial->Remove();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(partial->bytesPath()).parent_path(),
                                        ec);
    if (kept > 0) Log::Info("Pack " + entry.first + ": " + std::to_string(kept) +
                            " bytes kept from an earlier try, asking for the rest");
    // With 300 bytes kept, the body goes on at offset 300 and the validator recorded with those
    // bytes is sent along. With none kept there is nothing to match, so the validator is empty.
    spec.bodyFile = engine::WebRequestSpec::BodyFile{partial->bytesPath(), kept,
                                                     kept > 0 ? partial->validator() : ""};
  }
  auto request = engine().web().Send(std::move(spec));
  m_webRequests.push_back(
      {std::move(request), std::move(url), std::move(entry), patch, std::move(partial)});
}

// Gives the bytes of a finished transfer, from memory or from the side file, or nothing after
// logging why. The bytes are not checked here; that is left to Store.
std::optional<std::vector<std::uint8_t>> ResourceDownloader::DownloadedPack(
    const Download& download) {
  const engine::WebRequest& request = *download.request;
  if (!request.succeeded()) {
    Log::Error("资源下载失败   " + download.url);
    if (!request.error().empty()) Log::Error("Pack " + download.entry.first + ": " + request.error());
    return std::nullopt;
  }
  if (!download.partial) return request.bytes();
  // The transfer succeeded but its answer did not go to the side file, so what lies there is not
  // this answer and must not be read as the pack.
  if (!request.bodyInFile()) {
    Log::Error("资源下载失败   " + download.url);
    Log::Error("Pack " + download.entry.first + ": the answer (HTTP " +
               std::to_string(request.responseCode()) + ") is not the file asked for");
    return std::nullopt;
  }
  try {
    return data::FileBytes::Read(download.partial->bytesPath());
  } catch (const std::exception& e) {
    Log::Error("资源下载失败   " + download.url + " (" + e.what() + ")");
    return std::nullopt;
  }
}

// Removes side files of packs this run will not fetch, which nothing would resume. A file listed
// as installed is kept even if its name looks like that of a side file.
void ResourceDownloader::RemoveStalePartials() const {
  const std::filesystem::path folder = VelGlobal::AssetBundlesDownloadPath();
  std::vector<std::string> stale;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().lexically_relative(folder).generic_string();
    const std::string pack = PartialDownload::PackOf(name);
    if (pack.empty() || !it->is_regular_file(ec) || localResourceConfigs.Find(name) != nullptr)
      continue;
    const bool pending = std::any_of(m_webFileNames.begin(), m_webFileNames.end(),
                                     [&](const Entry& entry) { return entry.first == pack; });
    if (!pending) stale.push_back(pack);
  }
  for (const std::string& pack : stale) PartialDownload(folder.string() + "/", pack).Remove();
}

// Builds the new pack from the installed file and the downloaded patch. The patch, the base and
// the result are each checked by MD5 against the patch list, and a failure returns nothing with
// the reason in `error`, after which Update fetches the whole pack. The installed file is only
// read here.
std::optional<std::vector<std::uint8_t>> ResourceDownloader::ApplyPatch(const Download& download,
                                                                        std::string& error) {
  const PatchList::Patch& patch = *download.patch;
  const engine::WebRequest& request = *download.request;
  if (!request.succeeded()) {
    error = "it was not fetched (" + request.error() + ")";
    return std::nullopt;
  }
  const std::vector<std::uint8_t>& bytes = request.bytes();
  if (bytes.size() != patch.size || Utility::MD5(bytes) != patch.md5) {
    error = "it is " + std::to_string(bytes.size()) + " bytes with the MD5 " +
            Utility::MD5(bytes) + ", the list says " + std::to_string(patch.size) + " bytes with " +
            patch.md5;
    return std::nullopt;
  }
  std::vector<std::uint8_t> base;
  try {
    base = data::FileBytes::Read(VelGlobal::AssetBundlesDownloadPath() + patch.pack);
  } catch (const std::exception& e) {
    error = std::string("the installed pack can't be read: ") + e.what();
    return std::nullopt;
  }
  // The version list says what should be installed; this checks what the file really holds, as a
  // patch applied to other bytes could not give the target.
  if (Utility::MD5(base) != patch.base) {
    error = "the installed pack is not the patch's base " + patch.base;
    return std::nullopt;
  }
  std::string key;
  try {
    key = VelGlobal::AssetBundlesSecret();
  } catch (const std::exception& e) {
    error = std::string("no pack key: ") + e.what();
    return std::nullopt;
  }
  std::optional<std::vector<std::uint8_t>> pack =
      PackPatch::Apply(base, bytes, key, VelGlobal::PackLimits().maxUncompressedBytes, error);
  if (!pack) return std::nullopt;
  if (const std::string md5 = Utility::MD5(*pack); md5 != patch.target) {
    error = "the patched pack has the MD5 " + md5 + ", not " + patch.target;
    return std::nullopt;
  }
  return pack;
}

// The share of packs done, each pack weighing the same whatever its size. With one finished, one
// being written, one half downloaded and one queued it is 2.5 / 4 = 0.625. Failed packs count in
// the total but not as done. The value can step back when a patch is dropped and its pack queued
// again.
float ResourceDownloader::GetRequestProgress() const {
  // With nothing queued, in flight or being written the answer is 0, also after the last pack has
  // finished.
  if (m_webFileNames.empty() && m_webRequests.empty() && writingCount() == 0) return 0;
  // A file past its download counts whole.
  double done = static_cast<double>(m_webFinisheds.size() + writingCount());
  for (const Download& download : m_webRequests) done += download.request->downloadProgress();
  const std::size_t total = m_webFileNames.size() + m_webRequests.size() + writingCount() +
                            m_webFinisheds.size() + m_webFaileds.size();
  return static_cast<float>(done / static_cast<double>(total < 2 ? 1 : total));
}

ResourceDownloader::Progress ResourceDownloader::GetProgress() const {
  Progress progress;
  progress.done = m_webFinisheds.size();
  progress.total = m_webFileNames.size() + m_webRequests.size() + writingCount() +
                   m_webFinisheds.size() + m_webFaileds.size();
  // Bytes of accepted packs plus those of running transfers. m_storedBytes does not go down when a
  // write fails later.
  progress.bytes = m_storedBytes;
  for (const Download& download : m_webRequests)
    progress.bytes += download.request->downloadedBytes();
  // Transfers are appended as they start, so the last one is the most recent.
  if (!m_webRequests.empty()) progress.current = m_webRequests.back().entry.first;
  return progress;
}

// Checks a pack and hands it on for writing. True means accepted, not yet on disk: a write that
// fails later is reported through StoreFinished or ListFinished. On false nothing has been queued
// or counted, and the caller decides whether to try again.
bool ResourceDownloader::Store(const Entry& entry, const std::string& url,
                               std::span<const std::uint8_t> bytes) {
  const auto& [path, version] = entry;
  if (IsDigestTag(version)) {
    const std::string md5 = Utility::MD5(bytes);
    if (md5 != Lower(version)) {
      Log::Error("资源下载失败   " + url);
      Log::Error("Pack " + path + " refused: its bytes have the MD5 " + md5 +
                 ", its version tag is " + version);
      return false;
    }
  }
  // Whatever the tag says, only a pack that opens replaces the installed one.
  if (const std::string why = PackCheck::Refusal(path, bytes); !why.empty()) {
    Log::Error("资源下载失败   " + url);
    Log::Error("Pack " + path + " refused: " + why);
    return false;
  }
  const std::string target = VelGlobal::AssetBundlesDownloadPath() + path;
  try {
    // Also the download directory itself, when nothing has made it yet.
    std::filesystem::create_directories(std::filesystem::path(target).parent_path());
  } catch (const std::exception& e) {
    Log::Error("资源下载失败   " + url + " (" + e.what() + ")");
    return false;
  }
  m_storedBytes += bytes.size();
  m_storingBytes += bytes.size();
  Stored stored{entry, url, bytes.size()};
  // The write happens after this call returns, when the caller's bytes may be gone, so it needs
  // its own copy.
  std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  if (const std::string* listed = localResourceConfigs.Find(path)) {
    // The old entry leaves the list on disk before the file is replaced, so a run cut off in
    // between never lists the pack under a version its file does not hold.
    Replacing replacing{std::move(stored), *listed, std::move(copy)};
    localResourceConfigs.Remove(path);
    m_toDrop.push_back(std::move(replacing));
    WriteList();
  } else {
    WritePack(std::move(stored), std::move(copy));
  }
  return true;
}

// Submits the file itself. For a pack that was listed before, this must not run until the list
// without its old entry is on disk, which is why ListFinished calls it in that case.
void ResourceDownloader::WritePack(Stored stored, std::vector<std::uint8_t> bytes) {
  const std::string path = stored.entry.first;
  m_storing.push_back(std::move(stored));
  // Flushed to disk by the list write that names it, which comes after it.
  SubmitWrite(
      VelGlobal::AssetBundlesDownloadPath() + path, std::move(bytes),
      engine::FileWriteWorker::Flush::Batched,
      [this, run = m_run, path](const std::string& error) { StoreFinished(run, path, error); });
}

void ResourceDownloader::StoreFinished(std::uint64_t run, const std::string& path,
                                       const std::string& error) {
  // The file of an earlier run may have landed, but the list on disk does not name it yet, so the
  // new run still sees the pack as not installed.
  if (run != m_run) return;
  const auto it = std::find_if(m_storing.begin(), m_storing.end(),
                               [&](const Stored& s) { return s.entry.first == path; });
  if (it == m_storing.end()) return;
  Stored stored = std::move(*it);
  m_storing.erase(it);
  m_storingBytes -= stored.bytes;
  PartialDownload(VelGlobal::AssetBundlesDownloadPath(), path).Remove();
  if (!error.empty()) {
    Log::Error("资源下载失败   " + stored.url + " (" + error + ")");
    m_webFaileds.push_back(std::move(stored.entry));
    // Stops new downloads. The old entry of a replaced pack has already left the list, so a later
    // run fetches the pack again.
    m_downloadError = true;
    return;
  }
  // The file is in place before the list says so: a crash in between only costs a fetch.
  localResourceConfigs.Set(path, stored.entry.second);
  m_unlisted.push_back(std::move(stored.entry));
  WriteList();
}

// Writes the list held in memory, one write at a time. Changes made while a write is going wait in
// m_unlisted and m_toDrop until ListFinished calls this again, so several packs can share one
// write. Queued entries have already been applied to localResourceConfigs, so a single snapshot
// covers them all. `always` is for changes that are in neither queue.
void ResourceDownloader::WriteList(bool always) {
  if (m_listWriting || (!always && m_unlisted.empty() && m_toDrop.empty())) return;
  m_listing = std::move(m_unlisted);
  // A moved-from vector has unspecified contents, so it is cleared before being used again.
  m_unlisted.clear();
  m_dropping = std::move(m_toDrop);
  m_toDrop.clear();
  m_listWriting = true;
  SubmitWrite(LocalVersionFilePath(), MarkedText(localResourceConfigs.GetFormatString()),
              engine::FileWriteWorker::Flush::Now,
              [this, run = m_run](const std::string& error) { ListFinished(run, error); });
}

// Ends a list write and sets off what waited for it. On success the packs just listed are finished
// and the files of dropped entries may be replaced. On failure both the batch that was being
// written and the one waiting behind it count as failed, as no second attempt is made in this run.
void ResourceDownloader::ListFinished(std::uint64_t run, const std::string& error) {
  if (run != m_run) return;
  m_listWriting = false;
  if (!error.empty()) {
    Log::Error("Local version file not written: " + error);
    for (std::vector<Entry>* entries : {&m_listing, &m_unlisted}) {
      std::move(entries->begin(), entries->end(), std::back_inserter(m_webFaileds));
      entries->clear();
    }
    // Never replaced: their old files keep their old tags.
    for (std::vector<Replacing>* waiting : {&m_dropping, &m_toDrop}) {
      for (Replacing& replacing : *waiting) {
        localResourceConfigs.Set(replacing.stored.entry.first, replacing.oldVersion);
        // These bytes will not reach StoreFinished, which otherwise takes them off the count.
        m_storingBytes -= replacing.stored.bytes;
        m_webFaileds.push_back(std::move(replacing.stored.entry));
      }
      waiting->clear();
    }
    m_downloadError = true;
    return;
  }
  std::move(m_listing.begin(), m_listing.end(), std::back_inserter(m_webFinisheds));
  m_listing.clear();
  for (Replacing& replacing : m_dropping)
    WritePack(std::move(replacing.stored), std::move(replacing.bytes));
  m_dropping.clear();
  // Picks up what was queued during the write; with nothing waiting it returns at once.
  WriteList();
}

// Sends a write to the file writer and passes its outcome to `finished`, where an empty string
// means success. The count goes down whichever run the write belongs to, since UpdateResources
// waits for zero before reading the local list.
void ResourceDownloader::SubmitWrite(const std::string& path, std::vector<std::uint8_t> bytes,
                                     engine::FileWriteWorker::Flush flush,
                                     std::function<void(const std::string&)> finished) {
  ++m_writesOutstanding;
  // The callbacks handed in capture `this`, so they may run only after the Ref has shown that the
  // downloader still exists.
  const engine::Ref<ResourceDownloader> self(this);
  engine().fileWriter().Submit(
      path, std::move(bytes),
      [self, finished = std::move(finished)](const engine::FileWriteWorker::Result& result) {
        ResourceDownloader* downloader = self.get();
        if (downloader == nullptr) return;
        --downloader->m_writesOutstanding;
        // A failed write without a reason gets a text of its own, or it would pass for a success.
        finished(result.ok ? std::string() : result.error.empty() ? "not written" : result.error);
      },
      flush);
}

}  // namespace resources
