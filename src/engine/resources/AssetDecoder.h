#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Asset.h"
#include "engine/resources/PackLimits.h"

namespace engine {

// Turns the bytes of a pack entry into an asset, by the entry's name: "AssetBundleManifest" is
// the manifest; ".prefab.json" a template; ".mat.json" a material; ".atlas.json" a texture atlas
// (its image attached by the pack); ".txt" ".lua" ".csv" ".CSV"
// ".json" ".bytes" text; ".png" ".jpg" a texture; ".wav" an audio clip.
class AssetDecoder {
 public:
  AssetDecoder() = delete;

  // Whether the name has one of the kinds above.
  static bool IsKnownKind(std::string_view name);
  // Null, with the reason in `error`, for an unknown kind, bytes that do not decode or an image
  // over `limits`.
  static std::shared_ptr<Asset> Decode(std::string_view name, std::vector<std::uint8_t> bytes,
                                       const PackLimits& limits, std::string& error);
};

}  // namespace engine
