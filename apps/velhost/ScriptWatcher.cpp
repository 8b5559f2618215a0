/*
 * Finds edits in a folder tree by comparing two snapshots of file stamps. The constructor takes
 * the first one, so files already there are not reported. Each due poll takes a new snapshot,
 * looks for a difference and keeps the new one as the next baseline.
 */
#include "ScriptWatcher.h"

namespace velhost {

namespace fs = std::filesystem;

ScriptWatcher::ScriptWatcher(fs::path folder)
    : folder_(std::move(folder)), stamps_(Scan()), nextScan_(std::chrono::steady_clock::now()) {}

ScriptWatcher::Stamps ScriptWatcher::Scan() const {
  Stamps stamps;
  std::error_code ec;
  // A missing folder sets ec instead of throwing, and the snapshot is then empty.
  fs::recursive_directory_iterator it(folder_, fs::directory_options::skip_permission_denied, ec);
  for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    const fs::file_time_type mtime = it->last_write_time(fileEc);
    const std::uintmax_t size = it->file_size(fileEc);
    if (fileEc) continue;  // gone between listing and stat: the next scan sees it missing
    stamps.emplace(it->path().lexically_relative(folder_).generic_string(), Stamp{mtime, size});
  }
  return stamps;
}

std::optional<std::string> ScriptWatcher::Poll() {
  const auto now = std::chrono::steady_clock::now();
  if (now < nextScan_) return std::nullopt;
  nextScan_ = now + kInterval;
  Stamps current = Scan();
  std::optional<std::string> changed;
  for (const auto& [path, stamp] : current) {
    const auto old = stamps_.find(path);
    if (old == stamps_.end() || !(old->second == stamp)) {
      changed = path;
      break;
    }
  }
  if (!changed) {
    for (const auto& [path, stamp] : stamps_) {
      if (!current.contains(path)) {
        changed = path;
        break;
      }
    }
  }
  // The whole baseline is replaced, so several edits between two scans are reported once, under
  // the first path found.
  stamps_ = std::move(current);
  return changed;
}

}  // namespace velhost
