#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/OrnLanguage.h"
#include "engine/scene/Component.h"
#include "engine/task/Task.h"

namespace engine {
class Engine;
class WebRequest;
}  // namespace engine

namespace resources {

// Brings the packs in the download directory up to date with the content server: compares the
// server's version file with the local one, downloads every file whose version differs (at most
// `maxRequestCount` at a time, one started per frame), and after each file is in place records
// it in the local version file, so a broken-off update resumes where it stopped. Each file and
// the version file are replaced whole (temporary file, then rename): a file recorded as current
// is always complete. Main thread only.
class ResourceDownloader : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ResourceDownloader";
  static constexpr std::size_t maxRequestCount = 5;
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

  std::size_t pendingCount() const { return m_webFileNames.size(); }
  std::size_t inFlightCount() const { return m_webRequests.size(); }
  std::size_t finishedCount() const { return m_webFinisheds.size(); }
  std::size_t failedCount() const { return m_webFaileds.size(); }

 protected:
  void Update() override;

 private:
  struct Download {
    std::shared_ptr<engine::WebRequest> request;
    std::string url;
    Entry entry;
  };

  void Reset();
  // Writes the file and records it; false (logged) when either write fails.
  bool Store(const Download& download);

  std::vector<Entry> m_webFileNames;    // pending, in the server's order
  std::vector<Download> m_webRequests;  // in flight, in start order
  std::vector<Entry> m_webFinisheds;
  std::vector<Entry> m_webFaileds;
  bool m_downloadError = true;  // nothing runs before the first update
  std::uint64_t m_run = 0;      // the latest update
  data::OrnLanguage localResourceConfigs;
};

}  // namespace resources
