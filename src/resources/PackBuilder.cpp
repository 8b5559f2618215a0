#include "resources/PackBuilder.h"

#include <zip.h>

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
#include "resources/PackMap.h"
#include "resources/Utility.h"

namespace resources {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct Entry {
  std::string name;  // asset name
  fs::path file;
};

struct Plan {
  std::string name;
  std::vector<Entry> entries;
  std::vector<std::string> dependencies;
  bool variant = false;
};

// Every entry gets the same time, so that unchanged content gives unchanged packs.
constexpr zip_uint16_t kDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;  // 2000-01-01

// Regular files under `root` as "/"-separated relative paths, sorted; hidden files left out.
// A missing root gives none.
bool ListFiles(const fs::path& root, std::vector<std::string>& out, std::string& error) {
  std::error_code ec;
  if (!fs::exists(root, ec)) return true;
  if (!fs::is_directory(root, ec)) {
    error = root.string() + " is not a folder";
    return false;
  }
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().starts_with('.')) {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file(ec))
      out.push_back(it->path().lexically_relative(root).generic_string());
  }
  if (ec) {
    error = root.string() + ": " + ec.message();
    return false;
  }
  std::sort(out.begin(), out.end());
  return true;
}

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
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zerr);
  zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &zerr) : nullptr;
  if (archive == nullptr) {
    if (buffer) zip_source_free(buffer);
    error = zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    return false;
  }
  zip_error_fini(&zerr);
  zip_source_keep(buffer);  // read back after the archive is closed
  const auto failed = [&](std::string what) {
    error = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(buffer);
    return false;
  };
  for (const auto& [name, bytes] : entries) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (source == nullptr) return failed(name);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      return failed(name);
    }
    if (zip_file_set_dostime(archive, static_cast<zip_uint64_t>(index), 0, kDosDate, 0) != 0)
      return failed(name);
  }
  if (zip_close(archive) != 0) return failed("the archive");
  bool ok = zip_source_open(buffer) == 0;
  zip_int64_t size = -1;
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

bool WriteFile(const fs::path& path, const Bytes& bytes, std::string& error) {
  try {
    fs::create_directories(path.parent_path());
    data::FileBytes::Write(path, bytes);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

// Writes the encrypted archive of `entries` as the pack `name`; false with `error` on failure.
bool WritePack(const std::string& name, const std::vector<std::pair<std::string, Bytes>>& entries,
               const PackBuilder::Options& options, PackBuilder::BuiltPack& built,
               std::string& error) {
  Bytes archive;
  if (!Zip(entries, archive, error)) {
    error = "pack " + name + ": " + error;
    return false;
  }
  const Bytes encrypted = engine::PackCipher::Encrypt(archive, options.key, error);
  if (encrypted.empty()) {
    error = "pack " + name + ": " + error;
    return false;
  }
  if (!WriteFile(options.output / name, encrypted, error)) return false;
  built = {name, entries.size(), encrypted.size(), Utility::MD5(encrypted)};
  return true;
}

std::string Family(const Plan& plan) {
  return plan.variant ? plan.name.substr(0, plan.name.size() - 3) : plan.name;
}

}  // namespace

PackBuilder::Result PackBuilder::Build(const Options& options) {
  Result result;
  const auto fail = [&](std::string error) {
    result.packs.clear();
    result.error = std::move(error);
    return result;
  };
  std::error_code ec;
  if (!fs::is_directory(options.project, ec))
    return fail(options.project.string() + " is not a project folder");
  if (options.platform.empty() || options.platform.find('/') != std::string::npos ||
      !PackMap::IsValidPackName(options.platform)) {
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
    Plan plan{folder.pack, {}, {}, false};
    std::vector<std::string> files;
    if (!ListFiles(folder.root, files, error)) return fail(error);
    for (const std::string& rel : files) {
      const fs::path file = folder.root / rel;
      if (folder.scripts) {
        if (!rel.ends_with(".lua")) {
          result.skipped.push_back(file.string() + ": not a script");
          continue;
        }
        plan.entries.push_back(
            {folder.assetRoot + "/" + rel.substr(0, rel.size() - 4) + ".txt", file});
      } else if (engine::AssetDecoder::IsKnownKind(rel)) {
        plan.entries.push_back({folder.assetRoot + "/" + rel, file});
      } else {
        result.skipped.push_back(file.string() + ": no asset kind");
      }
    }
    plans.push_back(std::move(plan));
  }

  // The pack map.
  const fs::path mapPath = options.packMap.value_or(options.project / "packs.json");
  if (options.packMap || fs::exists(mapPath, ec)) {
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
      Plan plan{pack.name, {}, pack.dependencies, pack.variant};
      for (const PackMap::Source& source : pack.sources) {
        const fs::path root = client / source.folder;
        if (!fs::is_directory(root, ec))
          return fail("pack " + pack.name + ": folder " + root.string() + " does not exist");
        std::vector<std::string> files;
        if (!ListFiles(root, files, error)) return fail(error);
        for (const std::string& rel : files) {
          if (engine::AssetDecoder::IsKnownKind(rel)) {
            plan.entries.push_back({source.assetRoot + "/" + rel, root / rel});
          } else {
            result.skipped.push_back((root / rel).string() + ": no asset kind");
          }
        }
      }
      plans.push_back(std::move(plan));
    }
  }

  // Names: unique packs, each asset in one pack (variants of a pack share their names).
  std::map<std::string, const Plan*> byName;
  std::map<std::string, std::string> assetFamily;
  for (const Plan& plan : plans) {
    if (plan.name == options.platform || plan.name == host::VelGlobal::VersionFileName)
      return fail("pack name " + plan.name + " is reserved");
    if (!byName.emplace(plan.name, &plan).second)
      return fail("pack " + plan.name + " is defined twice");
    std::set<std::string> seen;
    for (const Entry& entry : plan.entries) {
      if (!seen.insert(entry.name).second)
        return fail("pack " + plan.name + " holds " + entry.name + " twice");
      const auto [it, fresh] = assetFamily.emplace(entry.name, Family(plan));
      if (!fresh && it->second != Family(plan))
        return fail(entry.name + " is in both " + it->second + " and " + plan.name);
    }
  }

  // Dependencies, direct and all, without cycles.
  std::map<std::string, engine::AssetBundleManifest::Pack, std::less<>> manifestPacks;
  std::map<std::string, int> state;  // 1 visiting, 2 done
  std::function<bool(const Plan&)> resolve = [&](const Plan& plan) {
    int& s = state[plan.name];
    if (s == 2) return true;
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
      if (!resolve(*found->second)) return false;
      entry.dependencies.push_back(dependency);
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

  // The packs, the manifest pack, the version list.
  for (const Plan& plan : plans) {
    std::vector<std::pair<std::string, Bytes>> entries;
    try {
      for (const Entry& entry : plan.entries)
        entries.emplace_back(entry.name, data::FileBytes::Read(entry.file));
    } catch (const std::exception& e) {
      return fail(e.what());
    }
    BuiltPack built;
    if (!WritePack(plan.name, entries, options, built, error)) return fail(error);
    result.packs.push_back(std::move(built));
  }
  const engine::AssetBundleManifest manifest(std::move(manifestPacks), std::move(variants));
  const std::string json = manifest.ToJson();
  std::vector<std::pair<std::string, Bytes>> manifestEntry;
  manifestEntry.emplace_back(std::string(engine::AssetBundleManifest::kAssetName),
                             Bytes(json.begin(), json.end()));
  BuiltPack built;
  if (!WritePack(options.platform, manifestEntry, options, built, error)) return fail(error);
  result.packs.push_back(std::move(built));

  data::OrnLanguage versions;
  for (const BuiltPack& pack : result.packs) versions.Set(pack.name, pack.md5);
  try {
    Utility::WriteToFile((options.output / host::VelGlobal::VersionFileName).string(),
                         versions.GetFormatString());
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return result;
}

}  // namespace resources
