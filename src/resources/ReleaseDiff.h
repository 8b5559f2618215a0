#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace resources {

// What a player on one content tree downloads to reach another, as a release manager checks it
// before publishing: the packs that changed (by their version tags), the entries inside each that
// were added, removed or changed (by size and CRC in the decrypted archives), each pack's whole
// size and the size of the new tree's patch from the old version, and the bytes in all: the
// version list, the patch list when an installed pack can ask for a patch, signatures, and each
// changed pack as its patch where one is published, else whole.
class ReleaseDiff {
 public:
  enum class Change { Added, Removed, Changed };
  struct Pack {
    std::string name;
    Change change = Change::Changed;
    std::uint64_t whole = 0;              // of the new file
    std::optional<std::uint64_t> patch;   // from the old version, when published
    std::vector<std::string> added;       // entries
    std::vector<std::string> removed;
    std::vector<std::string> changed;
  };
  struct Result {
    std::vector<Pack> packs;  // in the new list's order, then the removed ones
    std::size_t unchanged = 0;
    std::uint64_t lists = 0;           // version list, patch list and signatures
    std::uint64_t packBytes = 0;       // patches where published, else whole packs
    std::uint64_t withoutPatches = 0;  // what a client without patches moves in all
    std::string error;                 // empty on success
    bool ok() const { return error.empty(); }
  };

  static Result Compare(const std::filesystem::path& oldTree,
                        const std::filesystem::path& newTree, std::string_view key);
};

}  // namespace resources
