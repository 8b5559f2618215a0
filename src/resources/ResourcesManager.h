#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/resources/Asset.h"
#include "engine/resources/AssetType.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Task.h"
#include "host/ResourceMode.h"
#include "resources/AssetBundleLoadAssetOperation.h"
#include "resources/LocalAssetSource.h"
#include "resources/UIResourcesUpdate.h"
#include "resources/UpdatePhase.h"
#include "resources/UpdatePhaseHost.h"

namespace resources {

// The one entry through which scripts and host components load assets from packs. On top of the
// pack manager it caches finished loads by asset name and type name, merges concurrent requests
// for the same asset into one load, loads synchronously from packs already loaded, and unloads by
// path prefix. One instance, on an object "ResourcesManager" that survives scene loads; main
// thread only.
class ResourcesManager : public engine::Component, public UpdatePhaseHost {
 public:
  static constexpr std::string_view kTypeName = "ResourcesManager";
  using ResourceMode = host::ResourceMode;
  using OnLoaded = std::function<void(const std::shared_ptr<AssetBundleLoadAssetOperation>&)>;

  // The run's resource mode and switches, set by the update scene and the update phase before
  // any load; read by the script loader and the data tables too.
  static inline ResourceMode m_LoadResourcesMode = ResourceMode::Local;
  static inline bool m_RealtimeResources = false;
  static inline bool m_ReaktimeConfig = false;

  static ResourcesManager& GetInstance(engine::Engine& engine);

  ResourcesManager();
  ~ResourcesManager() override;

  // Start it on this component: the update phase of start-up (folders, update configuration,
  // pack download, pack manager, preloads); `onInitFinished` once it has all succeeded.
  engine::Task Initialize(std::function<void()> onInitFinished);

  // Start it on this component. `onloaded` gets the finished operation (its GetAsset is null when
  // the load failed): at once when the asset is cached, else when the one load of that asset and
  // type finishes, after the callbacks of earlier requests. Where the pack manager loads no
  // assets (Local mode, realtime simulation) the asset comes from the project's folders
  // (LocalAssetSource) in the next frame; one the project lacks is refused: logged and never
  // called back, as are requests dropped by UnloadAllAsset while their load runs. With
  // `unloadAssetBundle` the pack reference the load took is given back when it finishes.
  engine::Task AsyncLoadResource(std::string assetBundleName, std::string assetName,
                                 OnLoaded onloaded, bool unloadAssetBundle, std::string typeName);

  // The asset from a pack that is already loaded (no variant remap, no load started, no
  // reference taken); null otherwise.
  std::shared_ptr<engine::Asset> SyncLoadResource(
      const std::string& assetBundleName, std::string_view assetName,
      engine::AssetType type = engine::AssetType::Object);

  // The asset `assetName` of the pack `assetBundleName` for what templates and scenes name
  // (engine::AssetLookup): from the pack, which must be loaded, or, where no packs are used,
  // from the project's folders (kept with the finished loads). Null with the reason in `error`.
  std::shared_ptr<engine::Asset> FindAsset(const std::string& assetBundleName,
                                           const std::string& assetName, std::string& error);
  // Makes FindAsset the engine's finder of the assets templates and scenes name.
  static void ServeNamedAssets(engine::Engine& engine);

  // `key` is a cache key: the asset name followed by the type name.
  void UnloadAsset(const std::string& key);
  void UnloadAllAsset();
  // Drops cached assets under "Assets/Arts/<prefix>" and force-unloads the packs whose names
  // start with a prefix. Nothing in Local mode or realtime simulation.
  void ForceUnloadAsset(std::span<const std::string> prefixes);

  // A box from "Prefabs/panel_updatemessagebox" under the UI root; its second button reads the
  // localized "关闭". `message` and `yes` come localized.
  void ShowMessageBox(const std::string& message, const std::string& yes,
                      std::function<void(bool)> callback) override;
  // The progress panel while the update phase shows it.
  UIResourcesUpdate* uiupdate() { return m_uiupdate.get(); }

  // The UI root among the loaded scenes, else one made from "Prefabs/UI_Root(2D)"; null when the
  // template can't be built.
  engine::GameObject* GetUIRoot();

  const std::string& ActiveVariant() const { return m_ActiveVariant; }
  void SetActiveVariant(std::string variant) { m_ActiveVariant = std::move(variant); }
  // The raw update configuration of the update phase, handed to scripts.
  const std::string& UpdateJsonString() const { return m_updateJsonString; }
  void SetUpdateJsonString(std::string text) override { m_updateJsonString = std::move(text); }

  bool IsCached(const std::string& key) const { return m_LoadedAssets.contains(key); }
  bool IsRequesting(const std::string& key) const { return m_requestingAssets.contains(key); }

 protected:
  void Update() override;

 private:
  using Callbacks = std::vector<OnLoaded>;

  std::string Format(std::string_view key) override;
  void ShowProgressPanel() override;
  void SetProgress(float progress) override;
  void SetStatusText(const std::string& text) override;
  void CloseProgressPanel() override;
  ResourceMode LoadResourcesMode() override { return m_LoadResourcesMode; }
  void SetLoadResourcesMode(ResourceMode mode) override { m_LoadResourcesMode = mode; }
  engine::Task InitializePacks(std::string base, ResourceMode mode) override;
  engine::Task PreloadPack(std::string name) override;
  std::vector<std::string> TakeFailedPacks() override;
  // Local mode and the realtime simulation: the pack manager loads no assets.
  static bool UsesNoPacks();
  // The asset read from the project's folders; null when the project has none (`error` empty) or
  // it does not load (the reason in `error`).
  std::shared_ptr<engine::Asset> ProjectAsset(const std::string& assetBundleName,
                                              const std::string& assetName, engine::AssetType type,
                                              std::string& error);
  // A finished operation with the asset read from the project's folders; none when the project
  // has no such asset or it does not load (logged with the reason).
  std::shared_ptr<AssetBundleLoadAssetOperation> LoadFromProject(const std::string& assetBundleName,
                                                                 const std::string& assetName,
                                                                 const std::string& typeName);

  std::string m_ActiveVariant = "hd";
  std::map<std::string, std::shared_ptr<AssetBundleLoadAssetOperation>> m_LoadedAssets;
  // Each load's own list: a load finishing after its list was dropped calls nobody.
  std::map<std::string, std::shared_ptr<Callbacks>> m_requestingAssets;
  std::string m_updateJsonString;
  engine::Ref<engine::GameObject> m_uiroot;
  engine::Ref<UIResourcesUpdate> m_uiupdate;
  std::unique_ptr<UpdatePhase> phase_;
  std::unique_ptr<LocalAssetSource> m_LocalAssets;  // made on the first load without packs
};

}  // namespace resources
