#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "data/OrnLanguage.h"
#include "resources/PatchList.h"

namespace resources {

class PackOutput;

// The patches a pack build publishes beside its packs. The output folder keeps, for each pack,
// the last `keep` earlier versions it published ("patches/history.json" names them in order,
// "patches/<pack>/<tag>" holds each file as it was served); for every pack that changed, a patch
// from each kept earlier version to the new one is staged, unless it is not smaller than
// `maxSharePercent` of the new pack. A pack that did not change keeps its published patches from
// the versions still kept. Everything goes through the build's staging folder, so a failed build
// leaves the published patches as they were.
class PatchPublisher {
 public:
  struct Options {
    std::filesystem::path output;
    std::string key;
    int keep = 5;
    int maxSharePercent = 50;
  };
  struct Made {
    std::size_t patches = 0;
    std::uint64_t bytes = 0;
  };

  // Reads the output folder as it is: its version list and the history of earlier releases.
  explicit PatchPublisher(Options options);

  // The files Finish writes, for the check of the output folder.
  static std::vector<std::string> FixedNames();

  // Stages the patches to the new version of `pack` (its archive and encrypted file), and keeps
  // the file it replaces when it is an earlier version still in reach.
  bool Add(const std::string& pack, std::span<const std::uint8_t> archive,
           std::span<const std::uint8_t> encrypted, const std::string& md5, PackOutput& output,
           std::string& error);
  // Stages the patch list and the history, once every pack is added. False, with nothing
  // staged, when the history the output held did not read: written back empty, it would let
  // RemoveStale drop every kept version.
  bool Finish(PackOutput& output, std::string& error);
  // After the build is in place: removes the kept files and patches nothing names any more.
  void RemoveStale() const;

  const Made& made() const { return made_; }

 private:
  // The earlier versions of `pack` kept for the new version `current`, oldest first.
  std::vector<std::string> Bases(const std::string& pack, const std::string& current) const;
  // The bytes of the earlier version `tag` of `pack`, when the output folder still holds it.
  bool ReadKept(const std::string& pack, const std::string& tag,
                std::vector<std::uint8_t>& bytes) const;

  Options options_;
  data::OrnLanguage previous_;  // the version list being replaced
  // Each pack's published versions, oldest first, the one being replaced last.
  std::map<std::string, std::vector<std::string>> history_;
  std::string historyUnread_;  // why the history file did not read, or empty
  std::map<std::string, std::vector<std::string>> newHistory_;
  PatchList published_;              // the patch list as it is
  PatchList list_;                   // the new one
  std::set<std::string> keptNames_;  // files under "patches/" the new build names
  Made made_;
};

}  // namespace resources
