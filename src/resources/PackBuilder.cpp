/*
 * Builds a project's resource packs and puts them in the output folder together with the manifest
 * pack and the version list. Planning comes first: the conventional folders and the pack map
 * become plans, whose names, asset ownership and dependencies are checked before the output is
 * touched. Each plan is then zipped, encrypted and staged, and its hash collected for the version
 * list. The list is staged last and everything is committed at once, so an error on the way
 * returns before the commit. Patches join in only when the output already holds an earlier build.
 */
#include "resources/PackBuilder.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <system_error>

#include "data/FileBytes.h"
#include "data/OrnLanguage.h"
#include "engine/resources/AssetBundleManifest.h"
#include "engine/resources/AssetDecoder.h"
#include "engine/resources/PackCipher.h"
#include "host/VelGlobal.h"
#include "resources/AtlasBuilder.h"
#include "resources/PackMap.h"
#include "resources/PackOutput.h"
#include "resources/PackPath.h"
#include "resources/PatchList.h"
#include "resources/PatchPublisher.h"
#include "resources/ProjectFiles.h"
#include "resources/Utility.h"

namespace resources {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Holds just a path; the bytes are read when the pack is written, so planning a large project does
// not load its files.
struct Entry {
  std::string name;  // asset name
  fs::path file;
};

// One pack to be written. Atlases are built during planning and wait in `made`, while ordinary
// files stay on disk until the pack's turn.
struct Plan {
  std::string name;
  std::vector<Entry> entries;
  std::vector<std::pair<std::string, Bytes>> made;  // assets made by the build (atlases)
  std::vector<std::string> dependencies;
  bool variant = false;
};

// Every entry gets the same time, so that unchanged content gives unchanged packs.
constexpr zip_uint16_t kDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;  // 2000-01-01

// The zip archive of `entries` (name, bytes), in the order given.
bool Zip(const std::vector<std::pair<std::string, Bytes>>& entries, Bytes& out,
         std::string& error) {
  if (entries.empty()) {
    // libzip writes nothing for an archive without entries; this is the empty archive.
    out = {'P', 'K', 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    return true;
  }
  zip_error_t zerr;
  zip_error_init(&zerr);
  // An empty buffer source that libzip grows as it writes. The archive takes the source over only
  // if the open succeeds, so on failure it has to be freed here.
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zerr);
  zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &zerr) : nullptr;
  if (archive == nullptr) {
    if (buffer) zip_source_free(buffer);
    error = zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    return false;
  }
  zip_error_fini(&zerr);
  // Closing or discarding the archive drops one reference to the buffer. This extra one keeps the
  // written bytes alive, and each later path must release it exactly once.
  zip_source_keep(buffer);  // read back after the archive is closed
  // The message is taken before the discard, because zip_strerror reads it from the archive that
  // zip_discard frees.
  const auto failed = [&](std::string what) {
    error = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(buffer);
    return false;
  };
  for (const auto& [name, bytes] : entries) {
    // The source only points at the caller's bytes, and libzip reads them in zip_close, so
    // `entries` must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (source == nullptr) return failed(name);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // A successful zip_file_add takes ownership of the source; only a failed one leaves it to be
      // freed here.
      zip_source_free(source);
      return failed(name);
    }
    if (zip_file_set_dostime(archive, static_cast<zip_uint64_t>(index), 0, kDosDate, 0) != 0)
      return failed(name);
  }
  // A failed zip_close leaves the archive open, so the common failure path may still read its
  // message and discard it.
  if (zip_close(archive) != 0) return failed("the archive");
  bool ok = zip_source_open(buffer) == 0;
  zip_int64_t size = -1;
  // The size is found by seeking to the end and asking for the position; the read then starts
  // again from the beginning.
  if (ok)
    ok = zip_source_seek(buffer, 0, SEEK_END) == 0 && (size = zip_source_tell(buffer)) >= 0 &&
         zip_source_seek(buffer, 0, SEEK_SET) == 0;
  if (ok) {
    out.resize(static_cast<std::size_t>(size));
    ok = zip_source_read(buffer, out.data(), static_cast<zip_uint64_t>(size)) == size;
  }
  if (!ok) error = "the archive could not be read back";
  zip_source_close(buffer);
  zip_source_free(buffer);
  return ok;
}

// Stages the encrypted archive of `entries` as the pack `name`, and the patches to it when
// `patches` is given; false with `error` on failure.
bool WritePack(const std::string& name, const std::vector<std::pair<std::string, Bytes>>& entries,
               const PackBuilder::Options& options, PackOutput& output,
               PatchPublisher* patches, PackBuilder::BuiltPack& built, std::string& error) {
  Bytes archive;
  if (!Zip(entries, archive, error)) {
    error = "pack " + name + ": " + error;
    return false;
  }
  const Bytes encrypted = engine::PackCipher::Encrypt(archive, options.key, error);
  // An empty result is how encryption reports failure.
  if (encrypted.empty()) {
    error = "pack " + name + ": " + error;
    return false;
  }
  if (!output.Stage(name, encrypted, error)) return false;
  // Size and MD5 are those of the encrypted bytes, the form in which the pack is staged, and this
  // MD5 ends up in the version list.
  built = {name, entries.size(), encrypted.size(), Utility::MD5(encrypted)};
  // The publisher gets both the plain archive and the encrypted pack. Without a publisher, staging
  // alone completes the pack.
  return patches == nullptr || patches->Add(name, archive, encrypted, built.md5, output, error);
}

// The atlas of the PNG files under `root`, as two assets of `plan`; other files are skipped.
bool MakeAtlas(const fs::path& root, const fs::path& tree, const PackMap::Atlas& atlas, Plan& plan,
               std::vector<std::string>& skipped, std::string& error) {
  std::optional<AtlasBuilder::Built> built =
      AtlasBuilder::FromFolder(root, tree, atlas, skipped, error);
  if (!built) return false;
  // Both names derive from the atlas entry: "Assets/ui/icons" gives "Assets/ui/icons.png" and
  // "Assets/ui/icons.atlas.json". LocalAssetSource matches the same suffixes, so the two must
  // change together.
  plan.made.emplace_back(atlas.asset + ".png", std::move(built->png));
  plan.made.emplace_back(atlas.asset + ".atlas.json",
                         Bytes(built->json.begin(), built->json.end()));
  return true;
}

// The name that the variants of a pack have in common: "ui.hd" gives "ui". Cutting three
// characters relies on a variant name ending in a dot and two characters.
std::string Family(const Plan& plan) {
  return plan.variant ? plan.name.substr(0, plan.name.size() - 3) : plan.name;
}

}  // namespace

PackBuilder::Result PackBuilder::Build(const Options& options) {
  Result result;
  // A failed result lists no packs, but it keeps the skipped files and warnings gathered so far.
  const auto fail = [&](std::string error) {
    result.packs.clear();
    result.error = std::move(error);
    return result;
  };
  std::error_code ec;
  if (!fs::is_directory(options.project, ec))
    return fail(options.project.string() + " is not a project folder");
  const fs::path tree = fs::canonical(options.project, ec);
  if (ec) return fail(options.project.string() + ": " + ec.message());
  // The platform name becomes the manifest pack's file name, so it must be a single segment that
  // also passes the checks for pack names.
  if (options.platform.empty() || options.platform.find('/') != std::string::npos ||
      !PackMap::IsValidPackName(options.platform) ||
      !PackPath::Refusal(options.platform).empty()) {
    return fail("\"" + options.platform + "\" is not a platform folder name");
  }
  const fs::path client = options.project / "client";
  std::string error;

  // The three conventional packs.
  std::vector<Plan> plans;
  struct Folder {
    std::string pack;
    fs::path root;
    std::string assetRoot;
    bool scripts;
  };
  const Folder folders[] = {
      {host::VelGlobal::m_luaAssetBundle, options.project / "Lua", "Assets/Lua", true},
      {host::VelGlobal::m_dataAssetBundle, client / "Assets" / "Data", "Assets/Data", false},
      {host::VelGlobal::m_gamecfgAssetBundle, options.project / "GameCfg", "Assets/GameCfg", false},
  };
  for (const Folder& folder : folders) {
    Plan plan{folder.pack, {}, {}, {}, false};
    std::vector<ProjectFiles::File> files;
    if (!ProjectFiles::List(folder.root, tree, files, result.skipped, error)) return fail(error);
    // `rel` forms the asset name and the messages, while `real` is the path that is later read.
    for (const auto& [rel, real] : files) {
      const fs::path file = folder.root / rel;
      if (folder.scripts) {
        if (!rel.ends_with(".lua")) {
          result.skipped.push_back(file.string() + ": not a script");
          continue;
        }
        // Scripts are packed as text assets: "ui/main.lua" becomes "Assets/Lua/ui/main.txt".
        plan.entries.push_back(
            {folder.assetRoot + "/" + rel.substr(0, rel.size() - 4) + ".txt", real});
      } else if (engine::AssetDecoder::IsKnownKind(rel)) {
        plan.entries.push_back({folder.assetRoot + "/" + rel, real});
      } else {
        result.skipped.push_back(file.string() + ": no asset kind");
      }
    }
    plans.push_back(std::move(plan));
  }

  // The pack map.
  const fs::path mapPath = options.packMap.value_or(options.project / "packs.json");
  // The default map is optional. One named in the options is not tested for existence, so if it is
  // missing, the read below fails and the build stops.
  if (options.packMap || fs::exists(mapPath, ec)) {
    // A map named on the command line is read where it is; the project's own stays inside it.
    if (!options.packMap) {
      if (std::string why = ProjectFiles::Outside(mapPath, tree); !why.empty())
        return fail(std::move(why));
    }
    std::optional<PackMap> map;
    try {
      const Bytes text = data::FileBytes::Read(mapPath);
      map = PackMap::Parse(
          std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), error);
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (!map) return fail(mapPath.string() + ": " + error);
    for (const PackMap::Pack& pack : map->packs) {
      Plan plan{pack.name, {}, {}, pack.dependencies, pack.variant};
      for (const PackMap::Source& source : pack.sources) {
        const fs::path root = client / source.folder;
        // A folder named in the map must exist; a mistyped one stops the build with the pack's
        // name in the message.
        if (!fs::is_directory(root, ec))
          return fail("pack " + pack.name + ": folder " + root.string() + " does not exist");
        std::vector<ProjectFiles::File> files;
        if (!ProjectFiles::List(root, tree, files, result.skipped, error)) return fail(error);
        for (const auto& [rel, real] : files) {
          if (engine::AssetDecoder::IsKnownKind(rel)) {
            plan.entries.push_back({source.assetRoot + "/" + rel, real});
          } else {
            result.skipped.push_back((root / rel).string() + ": no asset kind");
          }
        }
      }
      for (const PackMap::Atlas& atlas : pack.atlases) {
        if (!MakeAtlas(client / atlas.folder, tree, atlas, plan, result.skipped, error))
          return fail("pack " + pack.name + ": " + error);
      }
      plans.push_back(std::move(plan));
    }
  }

  // Names: unique packs, each asset in one pack (variants of a pack share their names).
  std::map<std::string, const Plan*> byName;
  std::map<std::string, std::string> assetFamily;
  for (const Plan& plan : plans) {
    // These names belong to the manifest pack, the version list and the patch files in the same
    // output folder, and a pack of that name would collide with them.
    if (plan.name == options.platform || plan.name == host::VelGlobal::VersionFileName ||
        plan.name == PatchList::kFileName || plan.name == PatchList::kFolder ||
        plan.name.starts_with(std::string(PatchList::kFolder) + "/"))
      return fail("pack name " + plan.name + " is reserved");
    // The downloader refuses such a name in a version list.
    if (const std::string why = PackPath::Refusal(plan.name); !why.empty())
      return fail("pack name " + plan.name + " cannot be served: " + why);
    // The map points into `plans`, so from here on that vector must not grow, shrink or be
    // reordered.
    if (!byName.emplace(plan.name, &plan).second)
      return fail("pack " + plan.name + " is defined twice");
    std::set<std::string> seen;
    std::vector<std::string> assetNames;
    for (const Entry& entry : plan.entries) assetNames.push_back(entry.name);
    for (const auto& [name, bytes] : plan.made) assetNames.push_back(name);
    for (const std::string& name : assetNames) {
      // A name can repeat within one pack when two sources share an asset root, or when an atlas
      // gets the name of a file.
      if (!seen.insert(name).second)
        return fail("pack " + plan.name + " holds " + name + " twice");
      // The first pack to hold an asset sets its family. "ui.hd" and "ui.sd" may both hold
      // "Assets/ui/a.png", as both belong to "ui"; a pack "shop" holding it too is an error.
      const auto [it, fresh] = assetFamily.emplace(name, Family(plan));
      if (!fresh && it->second != Family(plan))
        return fail(name + " is in both " + it->second + " and " + plan.name);
    }
  }

  // Dependencies, direct and all, without cycles.
  std::map<std::string, engine::AssetBundleManifest::Pack, std::less<>> manifestPacks;
  std::map<std::string, int> state;  // 1 visiting, 2 done
  // Depth-first walk over the dependencies. It is a std::function because the lambda has to call
  // itself by name.
  std::function<bool(const Plan&)> resolve = [&](const Plan& plan) {
    int& s = state[plan.name];
    if (s == 2) return true;
    // Meeting a pack that is still being visited means that the path led back to it: with a
    // depending on b and b on a, the walk a, b, a stops here.
    if (s == 1) {
      error = "the dependencies of pack " + plan.name + " form a cycle";
      return false;
    }
    s = 1;
    engine::AssetBundleManifest::Pack entry;
    for (const std::string& dependency : plan.dependencies) {
      const auto found = byName.find(dependency);
      if (found == byName.end()) {
        error = "pack " + plan.name + " depends on unknown pack " + dependency;
        return false;
      }
      // The dependency is resolved first, so its own full list is complete when it is merged
      // below.
      if (!resolve(*found->second)) return false;
      entry.dependencies.push_back(dependency);
      // Keeps the first occurrence of each name. If a depends on b and c, and both depend on d,
      // the full list of a is b, d, c.
      const auto add = [&](const std::string& name) {
        if (std::find(entry.allDependencies.begin(), entry.allDependencies.end(), name) ==
            entry.allDependencies.end())
          entry.allDependencies.push_back(name);
      };
      add(dependency);
      for (const std::string& indirect : manifestPacks[dependency].allDependencies) add(indirect);
    }
    manifestPacks[plan.name] = std::move(entry);
    state[plan.name] = 2;
    return true;
  };
  std::vector<std::string> variants;
  for (const Plan& plan : plans) {
    if (!resolve(plan)) return fail(error);
    if (plan.variant) variants.push_back(plan.name);
  }

  // The output folder as it is must take every file.
  std::vector<std::string> files;
  // The complete list of names is checked against the output folder before the first pack is
  // staged, so a conflict shows up before the costly work.
  for (const Plan& plan : plans) files.push_back(plan.name);
  files.push_back(options.platform);
  files.push_back(host::VelGlobal::VersionFileName);
  // Patches once the output holds a build (or its patches) to patch from.
  std::optional<PatchPublisher> patches;
  // A first build into an empty folder has nothing to patch from, so the publisher is left out and
  // WritePack gets a null pointer.
  if (fs::exists(options.output / host::VelGlobal::VersionFileName, ec) ||
      fs::exists(options.output / PatchList::kFileName, ec)) {
    patches.emplace(PatchPublisher::Options{options.output, options.key, options.keepVersions,
                                            options.maxPatchPercent});
    for (std::string& name : PatchPublisher::FixedNames()) files.push_back(std::move(name));
  }
  PatchPublisher* publisher = patches ? &*patches : nullptr;
  PackOutput output(options.output);
  if (std::string why = output.Check(files); !why.empty()) return fail(std::move(why));

  // The packs, the manifest pack, the version list: staged, then put in place together.
  Progress progress{0, plans.size() + 1, 0};
  const auto built = [&](BuiltPack pack) {
    ++progress.packsDone;
    progress.bytes += pack.bytes;
    result.packs.push_back(std::move(pack));
    if (options.progress) options.progress(progress);
  };
  for (Plan& plan : plans) {
    std::vector<std::pair<std::string, Bytes>> entries;
    try {
      // Files are loaded one pack at a time, and the bytes are released before the next plan is
      // read.
      for (const Entry& entry : plan.entries)
        entries.emplace_back(entry.name, data::FileBytes::Read(entry.file));
    } catch (const std::exception& e) {
      return fail(e.what());
    }
    // Moves the atlas bytes out of the plan, which must not be packed again afterwards.
    for (auto& made : plan.made) entries.push_back(std::move(made));
    std::uint64_t unpacked = 0;
    for (const auto& [name, bytes] : entries) unpacked += bytes.size();
    // Going over the limit gives a warning only; the pack is still written.
    if (const std::uint64_t cap = host::VelGlobal::PackLimits().maxUncompressedBytes;
        unpacked > cap) {
      result.warnings.push_back("pack " + plan.name + " unpacks to " + std::to_string(unpacked) +
                                " bytes, more than the " + std::to_string(cap) +
                                " a client opens (MaxPackMegabytes " +
                                std::to_string(host::VelGlobal::MaxPackMegabytes) + ")");
    }
    BuiltPack pack;
    if (!WritePack(plan.name, entries, options, output, publisher, pack, error))
      return fail(error);
    built(std::move(pack));
  }
  // Takes over the dependency map and the variant names, which must not be used below this line.
  const engine::AssetBundleManifest manifest(std::move(manifestPacks), std::move(variants));
  const std::string json = manifest.ToJson();
  std::vector<std::pair<std::string, Bytes>> manifestEntry;
  manifestEntry.emplace_back(std::string(engine::AssetBundleManifest::kAssetName),
                             Bytes(json.begin(), json.end()));
  BuiltPack pack;
  // The manifest is the only asset of a pack named after the platform, the name under which
  // AssetBundleManager loads it at start.
  if (!WritePack(options.platform, manifestEntry, options, output, publisher, pack, error))
    return fail(error);
  built(std::move(pack));

  // The manifest pack is already among the results, so its hash is listed with the others.
  data::OrnLanguage versions;
  for (const BuiltPack& each : result.packs) versions.Set(each.name, each.md5);
  const std::string list = versions.GetFormatString();
  // The list starts with the UTF-8 byte order mark.
  Bytes listBytes = {0xEF, 0xBB, 0xBF};
  listBytes.insert(listBytes.end(), list.begin(), list.end());
  // The order matters: the patch data and the version list must be staged before the commit, and
  // the first step to fail keeps the later ones from running.
  if ((patches && !patches->Finish(output, error)) ||
      !output.Stage(host::VelGlobal::VersionFileName, listBytes, error) || !output.Commit(error))
    return fail(error);
  if (patches) {
    // Reached only after a successful commit, so a failed build removes nothing here.
    patches->RemoveStale();
    result.patches = patches->made().patches;
    result.patchBytes = patches->made().bytes;
  }
  return result;
}

}  // namespace resources
