/*
 * Picks an asset kind from the end of a file name, hands the bytes to that kind's parser and
 * charges what the result holds to the caller's budget. JSON kinds that are parsed into documents
 * are measured by estimate before parsing, textures and audio clips by their decoded size
 * afterwards. The budget shrinks only when an asset is returned, so one variable passed through a
 * series of calls caps their total.
 */
#include "engine/resources/AssetDecoder.h"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/core/JsonDocument.h"
#include "engine/resources/AssetBundleManifest.h"
#include "engine/resources/AtlasAsset.h"
#include "engine/resources/AudioClipAsset.h"
#include "engine/resources/MaterialAsset.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/TextureAsset.h"

namespace engine {
namespace {

enum class Kind { Unknown, Manifest, Template, Material, Atlas, Text, Texture, Audio, Ogg };

// The match is case-sensitive: "a.csv" and "a.CSV" are text, but "a.PNG" is Unknown. The manifest
// is known by its whole name, so a folder before it would make it Unknown.
Kind KindOf(std::string_view name) {
  if (name == AssetBundleManifest::kAssetName) return Kind::Manifest;
  // The two-part extensions first: they also end in ".json".
  if (name.ends_with(".prefab.json")) return Kind::Template;
  if (name.ends_with(".mat.json")) return Kind::Material;
  if (name.ends_with(".atlas.json")) return Kind::Atlas;
  constexpr std::array<std::string_view, 6> kText = {".txt", ".lua",  ".csv",
                                                     ".CSV", ".json", ".bytes"};
  for (std::string_view ext : kText)
    if (name.ends_with(ext)) return Kind::Text;
  if (name.ends_with(".png") || name.ends_with(".jpg")) return Kind::Texture;
  if (name.ends_with(".wav")) return Kind::Audio;
  if (name.ends_with(".ogg")) return Kind::Ogg;
  return Kind::Unknown;
}

std::string_view TextOf(const std::vector<std::uint8_t>& bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string Mebibytes(std::uint64_t bytes) {
  // Rounds up, so 1 byte shows as 1 MiB and one byte over 1 MiB as 2 MiB, never 0 for a size above
  // zero.
  return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB";
}

std::string OverCap(const PackLimits& limits) {
  return "the pack's entries and decoded assets take more than the " +
         std::to_string(limits.maxUncompressedBytes) + " bytes a pack may hold";
}

// Serves the two kinds that keep their parsed document. Any kind but Template becomes a material,
// so callers must pass only Template or Material.
std::shared_ptr<Asset> Json(const std::vector<std::uint8_t>& bytes, Kind kind, std::string& error) {
  std::string notJson;
  nlohmann::json doc = ParseJsonDocument(TextOf(bytes), notJson);
  if (doc.is_discarded() || !doc.is_object()) {
    error = notJson.empty() ? "not a JSON object" : "not a JSON object: " + notJson;
    return nullptr;
  }
  if (kind == Kind::Template) return std::make_shared<TemplateAsset>(std::move(doc));
  return std::make_shared<MaterialAsset>(std::move(doc));
}

// The file name without its folders and its kind's extension, as assets are named.
std::string ObjectName(std::string_view path) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole path.
  std::string_view name = path.substr(path.rfind('/') + 1);
  for (std::string_view ext : {std::string_view(".prefab.json"), std::string_view(".mat.json"),
                               std::string_view(".atlas.json")}) {
    if (name.ends_with(ext)) return std::string(name.substr(0, name.size() - ext.size()));
  }
  // Cuts at the last dot only: "ui/a.b.png" becomes "a.b". A name whose only dot comes first, such
  // as ".txt", stays whole instead of becoming empty.
  const auto dot = name.rfind('.');
  return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

}  // namespace

bool AssetDecoder::IsKnownKind(std::string_view name) {
  return KindOf(name) != Kind::Unknown;
}

std::shared_ptr<Asset> AssetDecoder::Decode(std::string_view name, std::vector<std::uint8_t> bytes,
                                            const PackLimits& limits, std::string& error) {
  // A local copy takes the charge, so nothing carries over from one call to the next.
  std::uint64_t budget = limits.maxUncompressedBytes;
  return Decode(name, std::move(bytes), limits, budget, error);
}

std::shared_ptr<Asset> AssetDecoder::Decode(std::string_view name, std::vector<std::uint8_t> bytes,
                                            const PackLimits& limits, std::uint64_t& budget,
                                            std::string& error) {
  const Kind kind = KindOf(name);
  // What will be charged to the budget. It stays 0 for text, whose bytes are moved into the asset
  // and not expanded.
  std::uint64_t held = 0;
  // A document of many small values parses to ten or more times its text.
  if (kind == Kind::Manifest || kind == Kind::Template || kind == Kind::Material ||
      kind == Kind::Atlas) {
    // Checked before the parser runs, because refusing afterwards would come too late to keep the
    // memory from being taken.
    held = ParsedJsonBytes(TextOf(bytes));
    if (held > budget) {
      error = "parsed, it would take about " + Mebibytes(held) + ": " + OverCap(limits);
      return nullptr;
    }
  }
  std::shared_ptr<Asset> asset;
  switch (kind) {
    case Kind::Unknown:
      error = "no asset kind has this file name's extension";
      return nullptr;
    case Kind::Manifest:
      asset = AssetBundleManifest::Parse(TextOf(bytes), error);
      break;
    case Kind::Template:
      asset = Json(bytes, Kind::Template, error);
      break;
    case Kind::Material:
      asset = Json(bytes, Kind::Material, error);
      break;
    case Kind::Atlas:
      asset = AtlasAsset::Parse(TextOf(bytes), error);
      break;
    case Kind::Text:
      // `bytes` is empty after this move, so nothing below may read it; the same holds for the Ogg
      // case.
      asset = std::make_shared<TextAsset>(std::move(bytes));
      break;
    case Kind::Texture:
      asset = TextureAsset::Decode(bytes, limits.maxImageBytes, error);
      break;
    case Kind::Audio:
      asset = AudioClipAsset::FromWav(bytes, error);
      break;
    case Kind::Ogg:
      asset = AudioClipAsset::FromOgg(std::move(bytes), error);
      break;
  }
  if (!asset) return nullptr;
  // These sizes are known only once decoding is done. A JSON asset matches neither cast and keeps
  // its estimate.
  if (const auto texture = std::dynamic_pointer_cast<TextureAsset>(asset)) {
    held = texture->decodedBytes();
  } else if (const auto clip = std::dynamic_pointer_cast<AudioClipAsset>(asset)) {
    held = clip->decodedBytes();
  }
  // Comparing first keeps the unsigned subtraction below from wrapping round to a huge budget.
  // With 100 left, an asset of 30 leaves 70, and one of 101 is refused with the 100 untouched.
  if (held > budget) {
    error = OverCap(limits);
    return nullptr;
  }
  budget -= held;
  asset->setName(ObjectName(name));
  return asset;
}

}  // namespace engine
