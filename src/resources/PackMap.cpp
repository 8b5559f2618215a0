/*
 * Turns the JSON text of a pack map into a flat list of packs, or into one error message. Parse
 * walks the "packs" array in order, hands folder lists to ParseSources and atlases to
 * ParseAtlases, and expands an entry with variants into one pack per variant. The first mistake
 * ends the parse and drops the whole map, so a caller never sees a partial one. The checks cover
 * form only: the disk is not touched, and dependencies are not looked up.
 */
#include "resources/PackMap.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/JsonDocument.h"

namespace resources {
namespace {

using nlohmann::json;

// Accepts "/"-separated paths that cannot climb out of the folder they are joined to, since "."
// and ".." segments are refused along with a leading "/" and any backslash. The test is on the
// text alone; links on disk are not followed here.
bool IsRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  // The bound is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
  // equal to the size, and finds an empty segment. For "a" the next start is 2, past the size 1,
  // and the loop ends.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

// Appends one source per entry to `out`. On failure the entries before the bad one stay in `out`,
// which does no harm because Parse then discards the pack. `where` is the pack name that opens
// each message, with the variant suffix for a variant pack.
bool ParseSources(const json& node, const std::string& where, std::vector<PackMap::Source>& out,
                  std::string& error) {
  if (!node.is_array() || node.empty()) {
    error = where + " must be a non-empty array of folders";
    return false;
  }
  for (const json& entry : node) {
    PackMap::Source source;
    if (entry.is_string()) {
      source.folder = entry.get<std::string>();
      source.assetRoot = source.folder;
    } else if (entry.is_object() && entry.contains("folder") && entry["folder"].is_string()) {
      source.folder = entry["folder"].get<std::string>();
      source.assetRoot = source.folder;
      // Without "as" the assets keep the folder's own path as their root; with it, files from
      // differing folders, such as those of two variants, can get the same asset names.
      if (const auto as = entry.find("as"); as != entry.end()) {
        if (!as->is_string()) {
          error = where + ": \"as\" must be a path";
          return false;
        }
        source.assetRoot = as->get<std::string>();
      }
    } else {
      error = where + ": a folder is a path or {\"folder\": path, \"as\": asset path}";
      return false;
    }
    if (!IsRelativePath(source.folder) || !IsRelativePath(source.assetRoot)) {
      error = where + ": \"" + source.folder + "\" / \"" + source.assetRoot +
              "\" must be relative paths inside the project, \"/\"-separated";
      return false;
    }
    out.push_back(std::move(source));
  }
  return true;
}

bool ParseAtlases(const json& node, const std::string& where, std::vector<PackMap::Atlas>& out,
                  std::string& error) {
  if (!node.is_array() || node.empty()) {
    error = where + ": \"atlases\" must be a non-empty array";
    return false;
  }
  for (const json& entry : node) {
    // Unlike a source folder, an atlas has no default for "as", so both keys are required.
    if (!entry.is_object() || !entry.contains("folder") || !entry["folder"].is_string() ||
        !entry.contains("as") || !entry["as"].is_string()) {
      error = where + ": an atlas is {\"folder\": path, \"as\": asset path, \"borders\": {...}}";
      return false;
    }
    PackMap::Atlas atlas{entry["folder"].get<std::string>(), entry["as"].get<std::string>(), {}};
    if (!IsRelativePath(atlas.folder) || !IsRelativePath(atlas.asset)) {
      error = where + ": \"" + atlas.folder + "\" / \"" + atlas.asset +
              "\" must be relative paths inside the project, \"/\"-separated";
      return false;
    }
    if (const auto borders = entry.find("borders"); borders != entry.end()) {
      if (!borders->is_object()) {
        error = where + ": \"borders\" must map sprite names to [left, bottom, right, top]";
        return false;
      }
      for (const auto& [name, b] : borders->items()) {
        // Four integers from 0 to 4096 are needed: [16, 16, 16, 16] passes, while 16.0, -1 or a
        // list of three is refused. Values in this range convert to float exactly. The size is
        // tested before b[0] to b[3] are read below.
        const bool ok = b.is_array() && b.size() == 4 &&
                        std::all_of(b.begin(), b.end(), [](const json& v) {
                          return v.is_number_integer() && v.get<long long>() >= 0 &&
                                 v.get<long long>() <= 4096;
                        });
        if (!ok) {
          error = where + ": the border of \"" + name +
                  "\" must be four whole pixels [left, bottom, right, top]";
          return false;
        }
        atlas.borders[name] = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(),
                               b[3].get<float>()};
      }
    }
    out.push_back(std::move(atlas));
  }
  return true;
}

// Exactly two characters: "hd" and "4k" pass, "HD" and "hd2" do not.
bool IsVariantName(std::string_view v) {
  return v.size() == 2 && std::all_of(v.begin(), v.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
         });
}

}  // namespace

// Narrower than IsRelativePath, which runs first to settle the segments: "ui/common" passes both,
// "ui//common" fails there, and "ui/my pack" fails on the space here.
bool PackMap::IsValidPackName(std::string_view name) {
  if (!IsRelativePath(name)) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == '/';
  });
}

std::optional<PackMap> PackMap::Parse(std::string_view text, std::string& error) {
  std::string notJson;
  const json doc = engine::ParseJsonDocument(text, notJson);
  if (doc.is_discarded()) {
    error = "the pack map is not valid JSON: " + notJson;
    return std::nullopt;
  }
  if (!doc.is_object() || !doc.contains("packs") || !doc["packs"].is_array()) {
    error = "the pack map must be a JSON object with a \"packs\" array";
    return std::nullopt;
  }
  PackMap map;
  std::set<std::string> names;
  for (const json& node : doc["packs"]) {
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) {
      error = "every pack needs a \"name\"";
      return std::nullopt;
    }
    const std::string name = node["name"].get<std::string>();
    if (!IsValidPackName(name)) {
      error = "\"" + name + "\" is not a valid pack name";
      return std::nullopt;
    }
    std::vector<std::string> dependencies;
    if (const auto deps = node.find("dependencies"); deps != node.end()) {
      if (!deps->is_array()) {
        error = name + ": \"dependencies\" must be an array of pack names";
        return std::nullopt;
      }
      for (const json& d : *deps) {
        if (!d.is_string()) {
          error = name + ": \"dependencies\" must be an array of pack names";
          return std::nullopt;
        }
        // Kept as written, so a dependency may name a pack that comes later in the array.
        dependencies.push_back(d.get<std::string>());
      }
    }
    const bool hasFolders = node.contains("folders");
    const bool hasAtlases = node.contains("atlases");
    const bool hasVariants = node.contains("variants");
    // Equality refuses both wrong cases at once: with "folders" and "variants" both sides are
    // true, and with none of the three keys both are false.
    if ((hasFolders || hasAtlases) == hasVariants) {
      error = name + ": a pack has either \"folders\" or \"variants\" (\"atlases\" go with "
                     "\"folders\" or alone)";
      return std::nullopt;
    }
    std::vector<Pack> made;
    if (!hasVariants) {
      Pack pack{name, {}, {}, dependencies, false};
      if (hasFolders && !ParseSources(node["folders"], name, pack.sources, error))
        return std::nullopt;
      if (hasAtlases && !ParseAtlases(node["atlases"], name, pack.atlases, error))
        return std::nullopt;
      made.push_back(std::move(pack));
    } else {
      const json& variants = node["variants"];
      if (!variants.is_object() || variants.size() < 2) {
        error = name + ": \"variants\" must map at least two variant names to folders";
        return std::nullopt;
      }
      for (const auto& [variant, folders] : variants.items()) {
        if (!IsVariantName(variant)) {
          error = name + ": variant \"" + variant + "\" must be two lower-case letters or digits";
          return std::nullopt;
        }
        // "chars" with variant "hd" becomes "chars.hd". Each variant pack gets its own copy of the
        // entry's dependencies and is marked as a variant.
        Pack pack{name + "." + variant, {}, {}, dependencies, true};
        if (!ParseSources(folders, pack.name, pack.sources, error)) return std::nullopt;
        made.push_back(std::move(pack));
      }
    }
    for (Pack& pack : made) {
      // Compares final names, so a plain pack called "chars.hd" clashes with variant "hd" of
      // "chars". The bare name "chars" is not entered for an entry with variants.
      if (!names.insert(pack.name).second) {
        error = "pack \"" + pack.name + "\" is defined twice";
        return std::nullopt;
      }
      map.packs.push_back(std::move(pack));
    }
  }
  return map;
}

}  // namespace resources
