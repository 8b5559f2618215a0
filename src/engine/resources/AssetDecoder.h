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
  // over `limits`. What the asset holds besides its bytes (decoded pixels, the floats of a WAV
  // clip, a parsed JSON document) is taken from `budget`; an asset that would take more is
  // refused, a JSON document before it is parsed.
  static std::shared_ptr<Asset> Decode(std::string_view name, std::vector<std::uint8_t> bytes,
                                       const PackLimits& limits, std::uint64_t& budget,
                                       std::string& error);
  // The same for a file on its own, with the whole pack cap as its budget.
  static std::shared_ptr<Asset> Decode(std::string_view name, std::vector<std::uint8_t> bytes,
                                       const PackLimits& limits, std::string& error);
};

}  // namespace engine
