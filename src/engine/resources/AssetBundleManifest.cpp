/*
 * Converts a manifest between JSON text and a map of packs sorted by name, and answers dependency
 * lookups from that map. Parse collects everything in local containers and builds the asset last,
 * so a faulty document gives null rather than a half-filled manifest. The lookups hand out
 * references into the map, which hold only while the manifest lives.
 */
#include "engine/resources/AssetBundleManifest.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonDocument.h"

namespace engine {
namespace {

using nlohmann::json;

// Appends to `out` as it goes, so after a failure `out` may hold the names before the bad item;
// Parse then drops the whole result.
bool Names(const json& node, std::string_view what, std::vector<std::string>& out,
           std::string& error) {
  if (!node.is_array()) {
    error = std::string(what) + " must be an array of pack names";
    return false;
  }
  for (const json& name : node) {
    if (!name.is_string()) {
      error = std::string(what) + " must be an array of pack names";
      return false;
    }
    out.push_back(name.get<std::string>());
  }
  return true;
}

// Lets a lookup of an unknown pack return a reference: a temporary empty list would dangle.
const std::vector<std::string> kNone;

}  // namespace

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::string_view text,
                                                                std::string& error) {
  std::string notJson;
  const json doc = ParseJsonDocument(text, notJson);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "the manifest is not a JSON object";
    return nullptr;
  }
  const auto packs = doc.find("packs");
  if (packs == doc.end() || !packs->is_object()) {
    error = "the manifest has no \"packs\" object";
    return nullptr;
  }
  std::map<std::string, Pack, std::less<>> parsed;
  for (const auto& [name, node] : packs->items()) {
    if (!node.is_object()) {
      error = "the manifest entry of " + name + " is not an object";
      return nullptr;
    }
    Pack pack;
    for (auto [key, list] : {std::pair{"dependencies", &pack.dependencies},
                             std::pair{"allDependencies", &pack.allDependencies}}) {
      // Both keys may be missing, which leaves that list empty. A present one must be valid, and
      // the error names it as in "ui/common.dependencies must be an array of pack names".
      const auto it = node.find(key);
      if (it != node.end() && !Names(*it, name + "." + key, *list, error)) return nullptr;
    }
    parsed.emplace(name, std::move(pack));
  }
  std::vector<std::string> variants;
  if (const auto it = doc.find("variants");
      it != doc.end() && !Names(*it, "variants", variants, error))
    return nullptr;
  return std::make_shared<AssetBundleManifest>(std::move(parsed), std::move(variants));
}

std::string AssetBundleManifest::ToJson() const {
  json packs = json::object();
  for (const auto& [name, pack] : packs_)
    packs[name] = {{"dependencies", pack.dependencies}, {"allDependencies", pack.allDependencies}};
  return json{{"packs", packs}, {"variants", variants_}}.dump(2);
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  for (const auto& [name, pack] : packs_) names.push_back(name);
  return names;
}

const std::vector<std::string>& AssetBundleManifest::GetDirectDependencies(
    std::string_view name) const {
  // The map's std::less<> compares a string_view with the keys directly, without building a
  // std::string.
  const auto it = packs_.find(name);
  return it == packs_.end() ? kNone : it->second.dependencies;
}

const std::vector<std::string>& AssetBundleManifest::GetAllDependencies(
    std::string_view name) const {
  const auto it = packs_.find(name);
  return it == packs_.end() ? kNone : it->second.allDependencies;
}

}  // namespace engine
