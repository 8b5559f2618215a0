#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace resources {

// Makes what a content server serves from a project: every pack encrypted, the manifest pack
// named after the platform, and "version.txt". Scripts under "Lua/" become the assets
// "Assets/Lua/<module path>.txt" of the script pack, tables under "client/Assets/Data/" the
// assets "Assets/Data/..." of the data pack, files under "GameCfg/" the assets
// "Assets/GameCfg/..." of the game-configuration pack (these three always exist, empty when
// their folder is); the pack map ("packs.json" in the project, when present) says the rest.
// Files of no asset kind are left out and reported. The same input gives the same bytes.
// Anything whose real path leads out of the project (a link to a file or a folder elsewhere) is
// refused. The whole plan (names, dependencies, the output folder as it is) is checked before
// anything is written, and the output is written through a staging folder, so a failed build
// leaves the previous output as it was. Once the output holds a build, the build also publishes
// patches from the earlier versions of each changed pack (PatchPublisher).
class PackBuilder {
 public:
  struct Progress {
    std::size_t packsDone = 0;
    std::size_t packsTotal = 0;  // the manifest pack included
    std::uint64_t bytes = 0;     // of the encrypted files written so far
  };
  struct Options {
    std::filesystem::path project;
    std::filesystem::path output;
    std::string platform;
    std::string key;                               // the pack cipher's key
    std::optional<std::filesystem::path> packMap;  // "<project>/packs.json" when not given
    // Patches (PatchPublisher): earlier versions of each pack kept to patch from, and the share
    // of its pack a patch must stay under to be published. Only once the output holds a build.
    int keepVersions = 5;
    int maxPatchPercent = 50;
    std::function<void(const Progress&)> progress;  // after each pack, when set
  };
  struct BuiltPack {
    std::string name;
    std::size_t assets = 0;
    std::size_t bytes = 0;  // of the encrypted file
    std::string md5;
  };
  struct Result {
    std::vector<BuiltPack> packs;      // the manifest pack last
    std::size_t patches = 0;           // made by this build
    std::uint64_t patchBytes = 0;
    std::vector<std::string> skipped;  // files left out, with why
    // Packs a client with the current settings would refuse to open (over MaxPackMegabytes).
    std::vector<std::string> warnings;
    std::string error;                 // empty on success; then nothing is reported built
    bool ok() const { return error.empty(); }
  };

  static Result Build(const Options& options);
};

}  // namespace resources
