#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/resources/Asset.h"
#include "engine/resources/AssetType.h"
#include "resources/PackMap.h"

namespace resources {

// The assets of a project read from its source folders, for runs that use no packs (Local
// mode, development): what `velhost pack build` would put into a pack, taken from where the pack
// map ("packs.json" beside the client folder) takes it: a file of one of the pack's folders, or
// an atlas made from its folder of PNGs at load time. The data pack "ab_data" and the game
// configuration pack "ab_gamecfg" are the folders the build packs; without a pack map an asset
// is the file of its name under the client folder. Nothing outside the project is read.
class LocalAssetSource {
 public:
  // `project` holds the client folder and the pack map.
  explicit LocalAssetSource(std::filesystem::path project);

  // The asset `assetName` of the pack `packName` (for a pack with variants, of its variant
  // `variant`), decoded as a pack decodes it; a texture as a sprite over the whole image with
  // the type Sprite. Null when the project has no such asset (`error` left empty) or when it
  // does not load (the reason in `error`).
  std::shared_ptr<engine::Asset> Load(std::string_view packName, std::string_view assetName,
                                      engine::AssetType type, const std::string& variant,
                                      std::string& error);

 private:
  std::shared_ptr<engine::Asset> LoadObject(std::string_view packName, std::string_view assetName,
                                            const std::string& variant, std::string& error);
  std::shared_ptr<engine::Asset> LoadAtlas(const PackMap::Atlas& atlas, bool json,
                                           std::string& error) const;
  std::shared_ptr<engine::Asset> LoadFile(const std::filesystem::path& file,
                                          std::string_view assetName, std::string& error) const;
  // The pack map, read on first use; false with `error` when it can't be read.
  bool ReadMap(std::string& error);

  std::filesystem::path project_;
  std::filesystem::path client_;
  bool mapRead_ = false;
  std::optional<PackMap> map_;
  std::string mapError_;
};

}  // namespace resources
