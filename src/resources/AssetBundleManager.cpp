/*
 * Loads asset packs with their dependencies, counts references to them and unloads them. A
 * requested pack is read at once and waits in m_DownloadingWWWs until Update moves it to
 * m_LoadedAssetBundles or records its failure in m_DownloadingErrors; a failed pack stays failed
 * until the errors are cleared. Operations queued in m_InProgressOperations poll
 * GetLoadedAssetBundle, which gives a pack out only when its recorded dependencies are loaded too.
 * Initialize must finish first, because other packs need the manifest it waits for. In Local mode
 * no packs are loaded.
 */
#include "resources/AssetBundleManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/PackFile.h"
#include "engine/scene/ComponentSingleton.h"
#include "host/VelGlobal.h"
#include "resources/AssetBundleLoadAssetOperationFull.h"
#include "resources/AssetBundleLoadManifestOperation.h"
#include "resources/ResourceDownloader.h"
#include "resources/Utility.h"

namespace resources {
namespace {

using engine::Log;

std::string ModeName(host::ResourceMode mode) {
  switch (mode) {
    case host::ResourceMode::Local:
      return "Local";
    case host::ResourceMode::Internet:
      return "Internet";
    case host::ResourceMode::LocalSimulate:
      return "LocalSimulate";
  }
  return std::to_string(static_cast<int>(mode));
}

}  // namespace

AssetBundleManager& AssetBundleManager::GetInstance(engine::Engine& engine) {
  return engine::ComponentSingleton<AssetBundleManager>::Get(engine);
}

engine::Task AssetBundleManager::Initialize(std::string baseAssetBundlePath, ResourceMode mode,
                                            bool realtimeResources, std::string activeVariant) {
  const auto keep = self();  // the task may run on another component
  m_BaseAssetBundlePath = std::move(baseAssetBundlePath);
  m_ResourceMode = mode;
  m_RealtimeResources = realtimeResources;
  m_ActiveVariant = std::move(activeVariant);
  Log::Info("资源模式=" + ModeName(mode) + "  实时资源=" + Log::Flag(realtimeResources) +
            "   ab目录=" + m_BaseAssetBundlePath + "   variant=" + m_ActiveVariant);
  if (mode == ResourceMode::Local) co_return;
  const std::string platform = Utility::GetPlatformName();
  // The pack with the platform's name holds the manifest, so true lets it load while there is no
  // manifest yet.
  LoadAssetBundle(platform, true);
  auto operation = std::make_shared<AssetBundleLoadManifestOperation>(
      *this, platform, std::string(engine::AssetBundleManifest::kAssetName),
      engine::AssetType::Object);
  // Without this entry Update would not step the operation and the wait below would not end. The
  // wait ends on failure too, so m_AssetBundleManifest can still be empty afterwards.
  m_InProgressOperations.push_back(operation);
  co_await AssetBundleLoadOperation::Wait(operation);
}

// Gives null when assets do not come from packs, so callers must test the result. Otherwise the
// operation is returned at once and finishes later, with an asset or with an error.
std::shared_ptr<AssetBundleLoadAssetOperation> AssetBundleManager::LoadAssetAsync(
    std::string assetBundleName, std::string assetName, std::string_view typeName) {
  if (m_ResourceMode == ResourceMode::Local ||
      (m_ResourceMode == ResourceMode::LocalSimulate && m_RealtimeResources)) {
    return nullptr;
  }
  assetBundleName = RemapVariantName(assetBundleName);
  // Without a manifest nothing can load: the operation ends with that error (see Update).
  if (m_AssetBundleManifest) LoadAssetBundle(assetBundleName, false);
  const auto type = typeName == "Sprite" ? engine::AssetType::Sprite : engine::AssetType::Object;
  auto operation = std::make_shared<AssetBundleLoadAssetOperationFull>(
      *this, std::move(assetBundleName), std::move(assetName), type);
  m_InProgressOperations.push_back(operation);
  return operation;
}

// Loads a pack without taking an asset from it. onloaded runs with the pack's name once the pack
// and its recorded dependencies are there, at least one frame later; on failure it is not called.
// The name is used as given, without RemapVariantName.
engine::Task AssetBundleManager::AsyncLoadAssetBundle(std::string assetBundleName,
                                                      OnLoaded onloaded) {
  const auto keep = self();
  std::string error;
  if (GetLoadedAssetBundle(assetBundleName, error) == nullptr && error.empty())
    LoadAssetBundle(assetBundleName, false);
  while (true) {
    co_await engine::NextFrame();
    if (LoadedAssetBundle* bundle = GetLoadedAssetBundle(assetBundleName, error)) {
      if (onloaded) onloaded(bundle->m_AssetBundle->name());
      co_return;
    }
    if (!error.empty()) co_return;  // logged when the pack failed
    // A pack that was unloaded during the wait is started again; the task gives up when no load is
    // possible.
    if (!Reload(assetBundleName, false)) co_return;
  }
}

// Null has two meanings: with an empty error the pack or a dependency is not there yet and the
// caller may ask again; with a text in error it has failed. The pointer leads into
// m_LoadedAssetBundles, so it must not be used after the pack is unloaded.
LoadedAssetBundle* AssetBundleManager::GetLoadedAssetBundle(const std::string& assetBundleName,
                                                            std::string& error) {
  error.clear();
  if (const auto failed = m_DownloadingErrors.find(assetBundleName);
      failed != m_DownloadingErrors.end()) {
    error = failed->second;
    return nullptr;
  }
  const auto loaded = m_LoadedAssetBundles.find(assetBundleName);
  if (loaded == m_LoadedAssetBundles.end()) return nullptr;
  const auto recorded = m_Dependencies.find(assetBundleName);
  if (recorded == m_Dependencies.end()) return &loaded->second;
  // A copy: loading a dependency may record lists of its own.
  const std::vector<std::string> dependencies = recorded->second;
  for (const std::string& dependency : dependencies) {
    if (const auto failed = m_DownloadingErrors.find(dependency);
        failed != m_DownloadingErrors.end()) {
      error = failed->second;
      return nullptr;
    }
    if (!m_LoadedAssetBundles.contains(dependency)) {
      // Starts a dependency that is missing, for example after an unload; one that is already
      // loading is left alone. Stopping at the first gap is enough for callers that poll, as the
      // next call looks at the rest.
      LoadAssetBundle(dependency, false);
      return nullptr;
    }
  }
  return &loaded->second;
}

LoadedAssetBundle* AssetBundleManager::GetLoadedAssetBundle(const std::string& assetBundleName) {
  std::string error;
  return GetLoadedAssetBundle(assetBundleName, error);
}

void AssetBundleManager::LoadAssetBundle(const std::string& assetBundleName,
                                         bool isLoadingAssetBundleManifest) {
  if (m_ResourceMode == ResourceMode::Local) return;
  if (!isLoadingAssetBundleManifest && !m_AssetBundleManifest) {
    Log::Error(kNoManifest);
    return;
  }
  const bool alreadyThere = LoadAssetBundleInternal(assetBundleName);
  // alreadyThere is also true for a pack that failed to start, so its dependencies are not fetched
  // for nothing.
  if (!alreadyThere && !isLoadingAssetBundleManifest) LoadDependencies(assetBundleName);
}

// True means that no new load was started: the pack is loaded and gains a reference, is on its
// way, or has failed. False means that it has just been put in m_DownloadingWWWs.
bool AssetBundleManager::LoadAssetBundleInternal(const std::string& assetBundleName) {
  if (const auto loaded = m_LoadedAssetBundles.find(assetBundleName);
      loaded != m_LoadedAssetBundles.end()) {
    ++loaded->second.m_ReferencedCount;
    return true;
  }
  if (m_DownloadingWWWs.contains(assetBundleName)) return true;
  if (m_DownloadingErrors.contains(assetBundleName)) return true;  // stays failed

  // Joined without a separator, so the base path must bring its own: "packs/" and "ui" give
  // "packs/ui".
  const std::string path = m_BaseAssetBundlePath + assetBundleName;
  std::string key;
  try {
    key = host::VelGlobal::AssetBundlesSecret();
  } catch (const std::exception& e) {
    Fail(assetBundleName,
         "pack " + assetBundleName + " (" + path + ") does not load: no pack key: " + e.what());
    return true;
  }
  std::vector<std::uint8_t> bytes;
  std::string reason;
  if (!engine::PackFile::Read(path, key, bytes, reason)) {
    Fail(assetBundleName, "pack " + assetBundleName + " (" + path + ") does not load: " + reason);
    Uninstall(assetBundleName);
    return true;
  }
  m_DownloadingWWWs.emplace(
      assetBundleName,
      engine::AssetBundle::LoadFromMemoryAsync(engine().time(), std::move(bytes), assetBundleName,
                                               host::VelGlobal::PackLimits()));
  return false;
}

// Keeps the error under the pack's name, where GetLoadedAssetBundle finds it for whoever waits for
// the pack or depends on it.
void AssetBundleManager::Fail(const std::string& assetBundleName, std::string error) {
  Log::Error(error);
  m_DownloadingErrors.insert_or_assign(assetBundleName, std::move(error));
}

void AssetBundleManager::Uninstall(const std::string& assetBundleName) {
  if (m_ResourceMode == ResourceMode::Internet)
    ResourceDownloader::Uninstall(m_BaseAssetBundlePath, assetBundleName);
}

// Clearing the errors is what lets the returned packs be loaded again; LoadAssetBundleInternal
// starts nothing for a pack while its error is recorded.
std::vector<std::string> AssetBundleManager::TakeFailedAssetBundles() {
  std::vector<std::string> names;
  for (const auto& [name, error] : m_DownloadingErrors) names.push_back(name);
  m_DownloadingErrors.clear();
  return names;
}

void AssetBundleManager::LoadDependencies(const std::string& assetBundleName) {
  if (!m_AssetBundleManifest) {
    Log::Error(kNoManifest);
    return;
  }
  std::vector<std::string> dependencies =
      m_AssetBundleManifest->GetAllDependencies(assetBundleName);
  if (dependencies.empty()) return;
  for (std::string& dependency : dependencies) dependency = RemapVariantName(dependency);
  // Recorded under the remapped names, because GetLoadedAssetBundle looks them up among the keys
  // of the loaded packs.
  m_Dependencies.insert_or_assign(assetBundleName, dependencies);
  for (const std::string& dependency : dependencies) LoadAssetBundleInternal(dependency);
}

// Swaps the last two characters for the active variant when more than one listed variant name
// contains the rest. With "icons.sd" and "icons.hd" listed and "hd" active, "icons.sd" gives the
// base "icons.", two matches and so "icons.hd"; with a single match the name stays. Names of three
// characters or fewer are returned unchanged.
std::string AssetBundleManager::RemapVariantName(const std::string& assetBundleName) const {
  if (assetBundleName.size() <= 3 || !m_AssetBundleManifest) return assetBundleName;
  const std::string base = assetBundleName.substr(0, assetBundleName.size() - 2);
  const auto& variants = m_AssetBundleManifest->GetAllAssetBundlesWithVariant();
  const auto count = std::count_if(variants.begin(), variants.end(), [&](const std::string& v) {
    return v.find(base) != std::string::npos;
  });
  return count > 1 ? base + m_ActiveVariant : assetBundleName;
}

// False means that loading is impossible now, in Local mode or without a needed manifest. True
// says only that the pack is loaded, loading or failed, which GetLoadedAssetBundle then tells
// apart.
bool AssetBundleManager::Reload(const std::string& assetBundleName,
                                bool isLoadingAssetBundleManifest) {
  if (m_ResourceMode == ResourceMode::Local) return false;
  if (!isLoadingAssetBundleManifest && !m_AssetBundleManifest) return false;
  if (!m_LoadedAssetBundles.contains(assetBundleName) &&
      !m_DownloadingWWWs.contains(assetBundleName) &&
      !m_DownloadingErrors.contains(assetBundleName)) {
    LoadAssetBundle(assetBundleName, isLoadingAssetBundleManifest);
  }
  return true;
}

void AssetBundleManager::UnloadAssetBundle(const std::string& assetBundleName) {
  if (m_ResourceMode == ResourceMode::Local) return;
  UnloadAssetBundleInternal(assetBundleName);
  UnloadDependencies(assetBundleName);
}

void AssetBundleManager::UnloadAssetBundleInternal(const std::string& assetBundleName) {
  LoadedAssetBundle* bundle = GetLoadedAssetBundle(assetBundleName);
  if (bundle == nullptr) return;
  // Gives back one reference: from 2 the pack stays with 1, from 1 it is unloaded and erased.
  if (--bundle->m_ReferencedCount == 0) {
    bundle->m_AssetBundle->Unload(false);
    m_LoadedAssetBundles.erase(assetBundleName);
  }
}

void AssetBundleManager::UnloadDependencies(const std::string& assetBundleName) {
  const auto recorded = m_Dependencies.find(assetBundleName);
  if (recorded == m_Dependencies.end()) return;
  // Taken out before the loop, because the calls in it can record new lists in m_Dependencies.
  const std::vector<std::string> dependencies = std::move(recorded->second);
  m_Dependencies.erase(recorded);
  for (const std::string& dependency : dependencies) UnloadAssetBundleInternal(dependency);
}

// Ignores reference counts. Clearing the errors lets failed packs be tried again; packs still in
// m_DownloadingWWWs stay there and arrive at a later Update.
void AssetBundleManager::UnloadAllAssetBundle() {
  if (m_ResourceMode == ResourceMode::Local) return;
  m_DownloadingErrors.clear();
  for (auto& [name, bundle] : m_LoadedAssetBundles) bundle.m_AssetBundle->Unload(false);
  m_LoadedAssetBundles.clear();
  m_Dependencies.clear();
}

// Ignores reference counts. The prefix "ui_" takes "ui_main" but not "my_ui_main"; an empty prefix
// takes every loaded pack.
void AssetBundleManager::ForceUnloadAssetBundle(std::span<const std::string> prefixes) {
  std::vector<std::string> collected;
  for (const auto& [name, bundle] : m_LoadedAssetBundles) {
    Log::Info("已加载ab " + name);
    if (std::any_of(prefixes.begin(), prefixes.end(),
                    [&name = name](const std::string& prefix) { return name.starts_with(prefix); })) {
      collected.push_back(name);
    }
  }
  // Looked up directly: through GetLoadedAssetBundle a pack whose dependency went first in this
  // walk would be skipped, and that dependency loaded again.
  for (const std::string& name : collected) {
    const auto it = m_LoadedAssetBundles.find(name);
    it->second.m_AssetBundle->Unload(true);
    m_LoadedAssetBundles.erase(it);
    Log::Info("强制卸载 assetBundle = " + name);
  }
}

// Does more than list: the check goes through GetLoadedAssetBundle, which can start loading a
// missing dependency.
void AssetBundleManager::AssetBundleLoadeds() {
  int counter = 1;
  std::vector<std::string> names;
  for (const auto& [name, bundle] : m_LoadedAssetBundles) names.push_back(name);
  for (const std::string& name : names) {
    Log::Info("检查ab依赖 =========================== " + std::to_string(counter++) + "   " + name);
    const auto it = m_LoadedAssetBundles.find(name);
    CheckDependencies(name, it == m_LoadedAssetBundles.end() ? nullptr : &it->second);
  }
}

void AssetBundleManager::CheckDependencies(const std::string& assetBundleName,
                                           const LoadedAssetBundle* bundle) {
  std::set<std::string> visited;
  CheckDependencies(assetBundleName, bundle, visited);
}

void AssetBundleManager::CheckDependencies(const std::string& assetBundleName,
                                           const LoadedAssetBundle* bundle,
                                           std::set<std::string>& visited) {
  if (bundle == nullptr) {
    Log::Info("ab为空 =  " + assetBundleName + " ");
    return;
  }
  // A manifest from outside may hold a cycle; each pack is checked once per listing.
  if (!visited.insert(assetBundleName).second || !m_AssetBundleManifest) return;
  const std::vector<std::string> dependencies =
      m_AssetBundleManifest->GetAllDependencies(assetBundleName);
  for (const std::string& listed : dependencies) {
    const std::string dependency = RemapVariantName(listed);
    if (const LoadedAssetBundle* found = GetLoadedAssetBundle(dependency)) {
      CheckDependencies(dependency, found, visited);
    } else {
      // Also logged for a dependency that is still loading or has failed.
      Log::Info("ab依赖丢失 " + dependency);
    }
  }
}

void AssetBundleManager::CountLoadedAssetBundle() {
  for (const auto& [name, bundle] : m_LoadedAssetBundles) {
    Log::Info("遍历已加载的 assetbundleName=" + name +
              "  referencedCount=" + std::to_string(bundle.m_ReferencedCount));
  }
}

// Finished packs are moved before the operations run, so an operation can start on its asset in
// the same frame in which its pack arrives.
void AssetBundleManager::Update() {
  for (auto it = m_DownloadingWWWs.begin(); it != m_DownloadingWWWs.end();) {
    if (!it->second->isDone()) {
      ++it;
      continue;
    }
    if (auto bundle = it->second->assetBundle()) {
      m_LoadedAssetBundles.insert_or_assign(it->first, LoadedAssetBundle(std::move(bundle)));
    } else {
      m_DownloadingErrors.insert_or_assign(it->first, it->first + " is not a valid asset bundle.");
      Uninstall(it->first);
    }
    it = m_DownloadingWWWs.erase(it);
  }
  for (std::size_t i = 0; i < m_InProgressOperations.size();) {
    const auto operation = m_InProgressOperations[i];  // Update may add operations
    if (operation->Update()) {
      ++i;
    } else {
      // i stays, because the next operation moves into this place: when B of A, B, C ends at 1, C
      // is then at 1 and still gets its turn this frame.
      m_InProgressOperations.erase(m_InProgressOperations.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

}  // namespace resources
