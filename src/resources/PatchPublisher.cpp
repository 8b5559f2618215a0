/*
 * Carries the patches of earlier releases over into a new pack build. The constructor loads the
 * served versions, the published patches and the history; Add then runs once for each pack and
 * collects the new history, the new list and the names to keep; Finish stages the two index files
 * from these. RemoveStale comes last, after the commit, and deletes what Add did not name, so a
 * pack that was never added loses its kept files.
 */
#include "resources/PatchPublisher.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <system_error>

#include "data/FileBytes.h"
#include "engine/core/JsonDocument.h"
#include "engine/resources/PackCipher.h"
#include "host/VelGlobal.h"
#include "resources/PackOutput.h"
#include "resources/PackPatch.h"
#include "resources/Utility.h"

namespace resources {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kHistory = "patches/history.json";

// Drops a UTF-8 byte order mark, which would otherwise become part of the first pack name in the
// patch list.
std::string Text(const Bytes& bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return std::string(text);
}

// The file's text, or nothing when it is not there or can't be read.
std::optional<std::string> ReadText(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  try {
    return Text(data::FileBytes::Read(path));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Shares its folder with the patches of the pack; their names join two digests with "-", so the
// two kinds can't collide.
std::string KeptName(const std::string& pack, const std::string& tag) {
  return std::string(PatchList::kFolder) + "/" + pack + "/" + tag;
}

}  // namespace

PatchPublisher::PatchPublisher(Options options) : options_(std::move(options)) {
  previous_.Load(ReadText(options_.output / host::VelGlobal::VersionFileName));
  published_ = PatchList(ReadText(options_.output / PatchList::kFileName).value_or(""));
  if (const auto text = ReadText(options_.output / kHistory)) {
    std::string error;
    const nlohmann::json json = engine::ParseJsonDocument(*text, error);
    // The constructor only notes the problem; Finish reports it and refuses to write.
    if (!json.is_object()) {
      historyUnread_ = (options_.output / kHistory).string() + ": " +
                       (error.empty() ? "not a JSON object" : "not valid JSON: " + error);
    } else {
      for (const auto& [pack, tags] : json.items()) {
        if (!tags.is_array()) continue;
        std::vector<std::string>& kept = history_[pack];
        for (const auto& tag : tags) {
          if (tag.is_string() && PatchList::IsDigest(tag.get<std::string>()))
            kept.push_back(tag.get<std::string>());
        }
      }
    }
  }
  // Packs published before their history was kept (or with another one) start from the list.
  for (const auto& [pack, tag] : previous_.Entries()) {
    // The served version must come last: a history of A, B, C with B in the version list becomes
    // A, C, B. Erasing first avoids a duplicate.
    std::vector<std::string>& kept = history_[pack];
    if (kept.empty() || kept.back() != tag) {
      std::erase(kept, tag);
      kept.push_back(tag);
    }
  }
}

std::vector<std::string> PatchPublisher::FixedNames() {
  return {std::string(PatchList::kFileName), std::string(kHistory)};
}

std::vector<std::string> PatchPublisher::Bases(const std::string& pack,
                                               const std::string& current) const {
  const auto found = history_.find(pack);
  if (found == history_.end()) return {};
  std::vector<std::string> bases;
  for (const std::string& tag : found->second) {
    if (tag != current && PatchList::IsDigest(tag)) bases.push_back(tag);
  }
  // A negative `keep` counts as 0. The oldest go first: of A, B, C, D with `keep` 2, C and D
  // remain. The current version is already left out, so a pack that returns to an earlier version
  // gets no patch from itself.
  const std::size_t keep = static_cast<std::size_t>(std::max(options_.keep, 0));
  if (bases.size() > keep) bases.erase(bases.begin(), bases.end() - static_cast<long>(keep));
  return bases;
}

bool PatchPublisher::ReadKept(const std::string& pack, const std::string& tag,
                              Bytes& bytes) const {
  // The version being served still lies at the pack's own path; older ones lie under their tag in
  // the patches folder.
  const std::string* served = previous_.Find(pack);
  const fs::path path = served != nullptr && *served == tag ? options_.output / pack
                                                            : options_.output / KeptName(pack, tag);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  try {
    bytes = data::FileBytes::Read(path);
  } catch (const std::exception&) {
    return false;
  }
  // A file whose content no longer matches its tag counts as not held, since a patch made from it
  // would fit no client.
  return Utility::MD5(bytes) == tag;
}

bool PatchPublisher::Add(const std::string& pack, std::span<const std::uint8_t> archive,
                         std::span<const std::uint8_t> encrypted, const std::string& md5,
                         PackOutput& output, std::string& error) {
  const std::vector<std::string> bases = Bases(pack, md5);
  // Filled before the loop, with the new version last. The loop walks `bases`, a separate copy, so
  // erasing a lost version from `history` does not disturb it.
  std::vector<std::string>& history = newHistory_[pack];
  history = bases;
  history.push_back(md5);
  const std::string* served = previous_.Find(pack);
  const bool changed = served == nullptr || *served != md5;
  for (const std::string& base : bases) {
    const std::string kept = KeptName(pack, base);
    Bytes old;
    if (!ReadKept(pack, base, old)) {
      std::erase(history, base);  // no longer held: no patch from it now or later
      continue;
    }
    if (served != nullptr && *served == base) {
      // The file about to be replaced stays as an earlier version.
      if (!output.StageExisting(kept, options_.output / pack, error)) return false;
    }
    // Older versions already lie under this name and need no staging, but must be named here or
    // RemoveStale deletes them.
    keptNames_.insert(kept);
    if (!changed) {
      // Nothing is rebuilt for an unchanged pack: a published patch is listed again if its file is
      // still there, otherwise that pair goes without one.
      if (const PatchList::Patch* patch = published_.Find(pack, base, md5)) {
        std::error_code ec;
        if (fs::is_regular_file(options_.output / PatchList::PathOf(*patch), ec)) {
          keptNames_.insert(PatchList::PathOf(*patch));
          list_.Add(*patch);
        }
      }
      continue;
    }
    std::string why;
    // Decrypts `old` in place, giving the plaintext Make expects. On failure just this patch is
    // left out; the version stays in the history and its file is kept.
    if (!engine::PackCipher::Decrypt(old, options_.key, why)) continue;  // another key
    std::optional<Bytes> patch = PackPatch::Make(old, archive, options_.key, error);
    if (!patch) {
      error = "patch of pack " + pack + " from " + base + ": " + error;
      return false;
    }
    // Multiplying instead of dividing avoids rounding. With a pack of 1000 bytes and a share of
    // 50, a patch of 500 bytes is dropped (50000 >= 50000) and one of 499 is kept.
    if (patch->size() * 100 >= encrypted.size() * static_cast<std::size_t>(options_.maxSharePercent))
      continue;
    PatchList::Patch entry{pack, base, md5, patch->size(), Utility::MD5(*patch)};
    if (!output.Stage(PatchList::PathOf(entry), *patch, error)) return false;
    keptNames_.insert(PatchList::PathOf(entry));
    ++made_.patches;
    made_.bytes += patch->size();
    list_.Add(std::move(entry));
  }
  return true;
}

bool PatchPublisher::Finish(PackOutput& output, std::string& error) {
  if (!historyUnread_.empty()) {
    error = historyUnread_;
    return false;
  }
  // Starts as an explicit object so that a build without packs writes "{}"; a default json value
  // would be written as "null", which the constructor does not accept as a history.
  nlohmann::json history = nlohmann::json::object();
  for (const auto& [pack, tags] : newHistory_) history[pack] = tags;
  const std::string json = history.dump(1) + "\n";
  const std::string list = list_.Format();
  // Staged after the patches from Add, and Commit moves files in that order, so the list appears
  // once the patches it names are in place.
  return output.Stage(std::string(kHistory), Bytes(json.begin(), json.end()), error) &&
         output.Stage(std::string(PatchList::kFileName), Bytes(list.begin(), list.end()), error);
}

void PatchPublisher::RemoveStale() const {
  const fs::path folder = options_.output / PatchList::kFolder;
  std::vector<fs::path> stale;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Relative to the output folder with "/" separators, the form the names in keptNames_ have.
    // The history file is not among those and needs its own exception. Paths are collected first
    // and removed afterwards, so the folder does not change under the iterator.
    const std::string name = it->path().lexically_relative(options_.output).generic_string();
    if (!it->is_directory(ec) && name != kHistory && !keptNames_.contains(name))
      stale.push_back(it->path());
  }
  for (const fs::path& path : stale) fs::remove(path, ec);
  // Folders left empty, deepest first.
  std::vector<fs::path> folders;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_directory(ec)) folders.push_back(it->path());
  }
  // Sorting through reverse iterators gives descending order, which puts "patches/a/b" before
  // "patches/a"; the parent is then tested for emptiness after its child is gone.
  std::sort(folders.rbegin(), folders.rend());
  for (const fs::path& path : folders) {
    if (fs::is_empty(path, ec)) fs::remove(path, ec);
  }
}

}  // namespace resources
