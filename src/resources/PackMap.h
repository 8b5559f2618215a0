#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace resources {

// The pack map of a project ("packs.json"): which asset folders go into which pack, the packs'
// dependencies and their variants.
//   {"packs": [
//     {"name": "ui/common", "folders": ["Assets/Arts/ui/common"]},
//     {"name": "ui/main", "folders": ["Assets/Arts/ui/main"], "dependencies": ["ui/common"]},
//     {"name": "chars", "variants": {
//        "hd": [{"folder": "Variants/hd/chars", "as": "Assets/Arts/chars"}],
//        "sd": [{"folder": "Variants/sd/chars", "as": "Assets/Arts/chars"}]}}]}
// Folders are relative to the project's client folder; a file's asset name is the folder's "as"
// path (the folder itself by default) followed by the file's path inside it. A pack with
// variants becomes one pack per variant, named "<name>.<variant>"; variants are two letters or
// digits. Dependencies name packs, a variant pack by its full name.
struct PackMap {
  struct Source {
    std::string folder;
    std::string assetRoot;
  };
  struct Pack {
    std::string name;
    std::vector<Source> sources;
    std::vector<std::string> dependencies;
    bool variant = false;
  };

  std::vector<Pack> packs;

  // Nothing, with the reason in `error`, for a map not of the form above.
  static std::optional<PackMap> Parse(std::string_view json, std::string& error);
  // A pack name: "/"-separated segments of letters, digits, "_", "-" and ".", none empty and
  // none "." or "..".
  static bool IsValidPackName(std::string_view name);
};

}  // namespace resources
