#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/AssetBundleCreateRequest.h"
#include "engine/resources/AssetBundleManifest.h"
#include "engine/scene/Component.h"
#include "engine/task/Task.h"
#include "host/ResourceMode.h"
#include "resources/AssetBundleLoadAssetOperation.h"
#include "resources/AssetBundleLoadOperation.h"
#include "resources/LoadedAssetBundle.h"

namespace resources {

// Loads the encrypted resource packs from one folder, keeps them with reference counts, resolves
// their dependencies through the manifest pack, picks variants, and hands out operations that
// load single assets. The only place that reads and decrypts pack files. One instance, on an
// object "AssetBundleManager" that survives scene loads; main thread only.
//
// Counts: a pack enters with 1 when its creation finishes; every later load of it while loaded
// adds 1 (each LoadAssetAsync, each direct LoadAssetBundle, each fresh load of a pack that
// depends on it); UnloadAssetBundle takes 1 from the pack and 1 from each dependency recorded
// for it, and the pack goes when its count falls from 1.
//
// A pack file that is missing or does not decrypt records its error at once (logged with the
// file and the reason); so does a pack whose bytes do not open, when its creation finishes. In
// Internet mode such a pack is no longer installed: it leaves the local version list, so the
// next update fetches it. A failed pack is not read again until UnloadAllAssetBundle or
// TakeFailedAssetBundles forgets the errors; operations on it, or on a pack depending on it, end
// with its error and no asset.
class AssetBundleManager : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "AssetBundleManager";
  using ResourceMode = host::ResourceMode;
  using OnLoaded = std::function<void(const std::string& assetBundleName)>;

  static AssetBundleManager& GetInstance(engine::Engine& engine);

  // Sets the folder, mode, switch and variant, then (unless Local) loads the manifest pack named
  // after the platform folder and its manifest; ends when that is done.
  engine::Task Initialize(std::string baseAssetBundlePath, ResourceMode mode,
                          bool realtimeResources, std::string activeVariant);

  // None in Local mode and in LocalSimulate mode with realtime resources. `typeName` "Sprite"
  // asks for a sprite over a texture; anything else for the asset's own kind.
  std::shared_ptr<AssetBundleLoadAssetOperation> LoadAssetAsync(std::string assetBundleName,
                                                                std::string assetName,
                                                                std::string_view typeName);

  // Loads the pack if needed and calls `onloaded` with its name once it is loaded (with its
  // dependencies). Ends without calling when the pack fails or cannot be loaded (Local mode, no
  // manifest).
  engine::Task AsyncLoadAssetBundle(std::string assetBundleName, OnLoaded onloaded);

  // The loaded pack, or null: with its error when it (or a dependency) failed, else without one
  // (not loaded; or a recorded dependency is not loaded, whose load this then starts).
  LoadedAssetBundle* GetLoadedAssetBundle(const std::string& assetBundleName, std::string& error);
  LoadedAssetBundle* GetLoadedAssetBundle(const std::string& assetBundleName);

  void LoadAssetBundle(const std::string& assetBundleName,
                       bool isLoadingAssetBundleManifest = false);
  // A pack of several variants is named after the active variant.
  std::string RemapVariantName(const std::string& assetBundleName) const;

  void UnloadAssetBundle(const std::string& assetBundleName);
  // Unloads every loaded pack (keeping loaded objects) and forgets every error and dependency
  // list; packs still being created are left alone.
  void UnloadAllAssetBundle();
  // The packs that failed, their errors forgotten so that the next load reads them again.
  std::vector<std::string> TakeFailedAssetBundles();
  // Unloads, destroying their objects, every loaded pack whose name starts with a prefix (any
  // mode; counts ignored; recorded dependency lists kept).
  void ForceUnloadAssetBundle(std::span<const std::string> prefixes);

  // Diagnostics, logged as information.
  void AssetBundleLoadeds();
  void CheckDependencies(const std::string& assetBundleName, const LoadedAssetBundle* bundle);
  void CountLoadedAssetBundle();

  const std::string& ActiveVariant() const { return m_ActiveVariant; }
  void SetActiveVariant(std::string variant) { m_ActiveVariant = std::move(variant); }
  const std::shared_ptr<engine::AssetBundleManifest>& AssetBundleManifestObject() const {
    return m_AssetBundleManifest;
  }
  void SetAssetBundleManifestObject(std::shared_ptr<engine::AssetBundleManifest> manifest) {
    m_AssetBundleManifest = std::move(manifest);
  }
  ResourceMode resourceMode() const { return m_ResourceMode; }
  bool realtimeResources() const { return m_RealtimeResources; }
  const std::string& baseAssetBundlePath() const { return m_BaseAssetBundlePath; }

  const std::map<std::string, LoadedAssetBundle>& loadedAssetBundles() const {
    return m_LoadedAssetBundles;
  }
  bool IsBeingCreated(const std::string& assetBundleName) const {
    return m_DownloadingWWWs.contains(assetBundleName);
  }
  std::size_t inProgressOperationCount() const { return m_InProgressOperations.size(); }

  // For operations waiting on a pack that is neither loaded, being created nor failed (it was
  // force-unloaded meanwhile): starts it again. False when it can't be (Local mode, or no
  // manifest for a pack other than the manifest pack).
  bool Reload(const std::string& assetBundleName, bool isLoadingAssetBundleManifest);

  static constexpr std::string_view kNoManifest =
      "Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()";

 protected:
  void Update() override;

 private:

  bool LoadAssetBundleInternal(const std::string& assetBundleName);
  void LoadDependencies(const std::string& assetBundleName);
  void UnloadAssetBundleInternal(const std::string& assetBundleName);
  void UnloadDependencies(const std::string& assetBundleName);
  void CheckDependencies(const std::string& assetBundleName, const LoadedAssetBundle* bundle,
                         std::set<std::string>& visited);
  void Fail(const std::string& assetBundleName, std::string error);
  // Drops a pack whose file does not open from the installed list (Internet mode).
  void Uninstall(const std::string& assetBundleName);

  std::string m_BaseAssetBundlePath;
  std::string m_ActiveVariant = "hd";
  std::shared_ptr<engine::AssetBundleManifest> m_AssetBundleManifest;
  ResourceMode m_ResourceMode = ResourceMode::Local;
  bool m_RealtimeResources = false;
  std::map<std::string, LoadedAssetBundle> m_LoadedAssetBundles;
  std::map<std::string, std::shared_ptr<engine::AssetBundleCreateRequest>> m_DownloadingWWWs;
  std::map<std::string, std::string> m_DownloadingErrors;
  std::vector<std::shared_ptr<AssetBundleLoadOperation>> m_InProgressOperations;
  std::map<std::string, std::vector<std::string>> m_Dependencies;
};

}  // namespace resources
