#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector4.h"

namespace resources {

// The pack map of a project ("packs.json"): which asset folders go into which pack, the packs'
// dependencies and their variants.
//   {"packs": [
//     {"name": "ui/common", "folders": ["Assets/Arts/ui/common"]},
//     {"name": "ui/main", "folders": ["Assets/Arts/ui/main"], "dependencies": ["ui/common"]},
//     {"name": "chars", "variants": {
//        "hd": [{"folder": "Variants/hd/chars", "as": "Assets/Arts/chars"}],
//        "sd": [{"folder": "Variants/sd/chars", "as": "Assets/Arts/chars"}]}},
//     {"name": "ui/game", "atlases": [{"folder": "Sprites/game", "as": "Assets/Arts/ui/game",
//        "borders": {"panel": [16, 16, 16, 16]}}]}]}
// Folders are relative to the project's client folder; a file's asset name is the folder's "as"
// path (the folder itself by default) followed by the file's path inside it. A pack with
// variants becomes one pack per variant, named "<name>.<variant>"; variants are two letters or
// digits. Dependencies name packs, a variant pack by its full name. An atlas is made of the PNG
// files of its folder (sprite names: their paths there without ".png"), as the two assets
// "<as>.png" and "<as>.atlas.json"; "borders" gives sliced sprites their borders (left, bottom,
// right, top pixels). A pack has "folders", "atlases" or both, or else "variants".
struct PackMap {
  struct Source {
    std::string folder;
    std::string assetRoot;
  };
  struct Atlas {
    std::string folder;
    std::string asset;  // the assets' names without ".png" / ".atlas.json"
    std::map<std::string, engine::Vector4> borders;
  };
  struct Pack {
    std::string name;
    std::vector<Source> sources;
    std::vector<Atlas> atlases;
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
