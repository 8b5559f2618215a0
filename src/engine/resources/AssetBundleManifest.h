#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

// What the manifest pack tells about every pack: its direct and all (direct and indirect)
// dependencies, and which packs have variants. Stored in the manifest pack as the asset
// "AssetBundleManifest", a JSON document:
//   {"packs": {"<name>": {"dependencies": [...], "allDependencies": [...]}, ...},
//    "variants": ["<base>.<variant>", ...]}
class AssetBundleManifest : public Asset {
 public:
  static constexpr std::string_view kAssetName = "AssetBundleManifest";

  struct Pack {
    std::vector<std::string> dependencies;
    std::vector<std::string> allDependencies;
  };

  AssetBundleManifest(std::map<std::string, Pack, std::less<>> packs,
                      std::vector<std::string> variants)
      : packs_(std::move(packs)), variants_(std::move(variants)) {}

  // Null, with the reason in `error`, for a document not of the form above.
  static std::shared_ptr<AssetBundleManifest> Parse(std::string_view json, std::string& error);
  std::string ToJson() const;

  std::vector<std::string> GetAllAssetBundles() const;
  // Empty for a pack the manifest does not know.
  const std::vector<std::string>& GetDirectDependencies(std::string_view name) const;
  const std::vector<std::string>& GetAllDependencies(std::string_view name) const;
  const std::vector<std::string>& GetAllAssetBundlesWithVariant() const { return variants_; }

 private:
  std::map<std::string, Pack, std::less<>> packs_;
  std::vector<std::string> variants_;
};

}  // namespace engine
