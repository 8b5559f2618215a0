#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector4.h"
#include "resources/PackMap.h"

namespace resources {

// Makes a texture atlas from PNG images: one PNG of them all (placed by `AtlasPacker`, each
// image's edge pixels repeated into its padding so that filtering never reads a neighbour) and
// its ".atlas.json" (see `engine::AtlasAsset`), the sprites named as given.
class AtlasBuilder {
 public:
  struct Image {
    std::string name;
    std::vector<std::uint8_t> png;
  };
  struct Built {
    std::vector<std::uint8_t> png;
    std::string json;
  };

  static constexpr int kPadding = 2;

  // Nothing, with the reason in `error`, when an image does not decode, the images do not fit,
  // or a border names no image or does not fit in its image. `textureName` is the PNG's file
  // name, as the atlas names it.
  static std::optional<Built> Build(const std::vector<Image>& images,
                                    const std::map<std::string, engine::Vector4>& borders,
                                    const std::string& textureName, std::string& error);
  // The atlas of the pack map's entry from the PNG files under `root` (its folder in the
  // project), the PNG named after the entry's last path segment. Files that are not PNG images
  // are reported in `skipped`; a missing folder, a link out of `tree` (the canonical project
  // folder) or a failed build give nothing with the reason in `error`.
  static std::optional<Built> FromFolder(const std::filesystem::path& root,
                                         const std::filesystem::path& tree,
                                         const PackMap::Atlas& atlas,
                                         std::vector<std::string>& skipped, std::string& error);
};

}  // namespace resources
