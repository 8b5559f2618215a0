#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/OrnLanguage.h"
#include "resources/PartialDownload.h"
#include "resources/PatchList.h"
#include "engine/io/FileWriteWorker.h"
#include "engine/scene/Component.h"
#include "engine/task/Task.h"
#include "engine/web/WebRequestSpec.h"

namespace engine {
class Engine;
class WebRequest;
}  // namespace engine

namespace resources {

// Brings the packs in the download directory up to date with the content server: compares the
// server's version file with the local one, downloads every file whose version differs (at most
// `maxRequestCount` at a time, one started per frame), and after each file is in place records
// it in the local version file, so a broken-off update resumes where it stopped. Each file and
// the version file are replaced whole (temporary file, flush, rename) by the engine's background
// file writer: a file recorded as current is always complete, and rewrites of the local list
// that queue up behind one another are merged into one. A listed pack leaves the list only just
// before its file is replaced, so the list never names a pack under a version its file does not
// hold, and a failed run leaves each pack it did not replace under its old tag. A current pack
// whose installed file does not open is fetched again. A version tag of 32 hexadecimal digits
// is the MD5 of the file (as the pack builder writes them); bytes that do not match it are
// refused, and so are bytes that do not open as a pack (PackCheck), whatever the tag. A list that
// names no manifest pack is refused, and with a public key in the settings, so is one whose
// signature does not verify. A pack whose installed version is the base of a patch in the
// server's patch list (signed like the version list when a key is set) is updated by the patch:
// applied to the installed pack, taken only when the result has the new version's MD5, and
// written as a downloaded pack is; any failure of a patch falls back to the whole pack, logged
// once. Runs on the main thread.
class ResourceDownloader : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ResourceDownloader";
  static constexpr std::size_t maxRequestCount = 5;
  // Downloaded bytes waiting for the file writer; past it no download starts.
  static constexpr std::uint64_t maxStoringBytes = 64u << 20;
  using Entry = data::OrnLanguage::Entry;  // (path, version)

  // The instance in the loaded scenes, else one on a new object; it survives scene loads.
  static ResourceDownloader& GetInstance(engine::Engine& engine);

  // Runs one update; `ondownloadFinished(success)` is called exactly once, at its end. Starting
  // another update ends this one as failed.
  engine::Task UpdateResources(std::function<void(bool)> ondownloadFinished);

  // Overall progress from 0 to 1 of the running update; 0 when nothing is pending or in flight.
  float GetRequestProgress() const;

  // Replaces the file with `text` as UTF-8 with a byte-order mark, whole or not at all. Throws
  // std::system_error.
  static void WriteToFile(const std::string& path, std::string_view text);

  // A GET as the update phase sends one: the download limits of the settings and a cap on the
  // answer's size.
  static engine::WebRequestSpec Fetch(std::string url, std::size_t maxBodyBytes);

  // Drops `pack` from the local version list in `folder` when the list names it: a pack that
  // does not open is no longer installed, and the next update fetches it. For the pack manager,
  // while no update runs; failures are logged.
  static void Uninstall(const std::string& folder, const std::string& pack);

  // What a progress display shows of the running update.
  struct Progress {
    std::size_t done = 0;     // files recorded
    std::size_t total = 0;    // files this run handles
    std::uint64_t bytes = 0;  // received, recorded files and transfers in flight
    std::string current;      // the latest file in flight, or empty
  };
  Progress GetProgress() const;

  std::size_t pendingCount() const { return m_webFileNames.size(); }
  std::size_t inFlightCount() const { return m_webRequests.size(); }
  // Downloaded files not yet recorded: being written or waiting for the list write.
  std::size_t writingCount() const {
    return m_toDrop.size() + m_dropping.size() + m_storing.size() + m_unlisted.size() +
           m_listing.size();
  }
  std::size_t finishedCount() const { return m_webFinisheds.size(); }
  std::size_t failedCount() const { return m_webFaileds.size(); }

 protected:
  void Update() override;

 private:
  struct Download {
    std::shared_ptr<engine::WebRequest> request;
    std::string url;
    Entry entry;
    std::optional<PatchList::Patch> patch;  // fetched in place of the pack
    std::optional<PartialDownload> partial;  // where the pack's bytes go as they arrive
  };

  struct Stored {
    Entry entry;
    std::string url;
    std::uint64_t bytes = 0;
  };
  // A checked download of a listed pack, held until a list write without the pack's old entry
  // is on disk; until then the old file stays in place under its old tag.
  struct Replacing {
    Stored stored;
    std::string oldVersion;
    std::vector<std::uint8_t> bytes;
  };

  void Reset();
  // Why the remote list can't be used (empty when it can).
  static std::string ListRefusal(const std::string& text, const data::OrnLanguage& remote);
  // Starts the download of the pack or its patch: a pack over http(s) goes to its side file,
  // from where an earlier try left off.
  void StartDownload(Entry entry);
  // The bytes of a finished pack download; nothing (logged) when there are none to store.
  static std::optional<std::vector<std::uint8_t>> DownloadedPack(const Download& download);
  // Removes the side files of broken-off downloads that no pending pack can resume.
  void RemoveStalePartials() const;
  // The patches of the server's list from the installed versions of the pending packs; none
  // (logged once) when the list can't be had or used.
  engine::Task FetchPatchList(std::uint64_t run, const data::OrnLanguage& installed);
  // The pack a fetched patch makes of the installed one; nothing, with the reason, on failure.
  static std::optional<std::vector<std::uint8_t>> ApplyPatch(const Download& download,
                                                             std::string& error);
  // Checks the downloaded bytes of `entry` and hands them on to be written; false (logged) when
  // refused.
  bool Store(const Entry& entry, const std::string& url, std::span<const std::uint8_t> bytes);
  // Hands the checked bytes to the file writer.
  void WritePack(Stored stored, std::vector<std::uint8_t> bytes);
  void StoreFinished(std::uint64_t run, const std::string& path, const std::string& error);
  // Hands the local list to the file writer unless a write of it is under way (or, without
  // `always`, when no entry waits to be added or dropped); the entries it names are recorded,
  // and the packs whose old entries it drops are written, once it is done.
  void WriteList(bool always = false);
  void ListFinished(std::uint64_t run, const std::string& error);
  // Submits a write; `finished(error)` runs on the main thread while this component lives.
  void SubmitWrite(const std::string& path, std::vector<std::uint8_t> bytes,
                   engine::FileWriteWorker::Flush flush,
                   std::function<void(const std::string&)> finished);

  std::vector<Entry> m_webFileNames;    // pending, in the server's order
  // Patches to try for pending packs, from their installed versions, by pack.
  std::map<std::string, PatchList::Patch> m_patches;
  std::vector<Download> m_webRequests;  // downloading, in start order
  std::vector<Replacing> m_toDrop;      // downloaded, waiting for a list write without them
  std::vector<Replacing> m_dropping;    // dropped by the list write under way
  std::vector<Stored> m_storing;        // downloaded, in the file writer
  std::vector<Entry> m_unlisted;        // on disk, waiting for a write of the local list
  std::vector<Entry> m_listing;         // named by the list write under way
  std::vector<Entry> m_webFinisheds;
  std::vector<Entry> m_webFaileds;
  bool m_listWriting = false;
  bool m_patchListPending = false;      // no download starts before the patch list is known
  std::vector<std::string> m_restarted;  // packs whose kept bytes the server refused this run
  std::uint64_t m_storedBytes = 0;      // of the files past their download in this run
  std::uint64_t m_storingBytes = 0;     // of those in the file writer
  std::size_t m_writesOutstanding = 0;  // of every run, this one and those it replaced
  bool m_downloadError = true;          // nothing runs before the first update
  std::uint64_t m_run = 0;              // the latest update
  data::OrnLanguage localResourceConfigs;
};

}  // namespace resources
