#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace velhost {

// Watches a script folder by polling: at most a few scans a second, each a walk over the
// folder's file stamps (modification time and size). Main thread only.
class ScriptWatcher {
 public:
  explicit ScriptWatcher(std::filesystem::path folder);

  // The first file (relative to the folder) changed, added or removed since the last scan, when
  // a scan is due and found one; nothing otherwise.
  std::optional<std::string> Poll();

  static constexpr std::chrono::milliseconds kInterval{250};

 private:
  struct Stamp {
    std::filesystem::file_time_type mtime;
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  using Stamps = std::map<std::string, Stamp>;
  Stamps Scan() const;

  std::filesystem::path folder_;
  Stamps stamps_;
  std::chrono::steady_clock::time_point nextScan_;
};

}  // namespace velhost
