/*
 * Loads assets by pack and name for the rest of the program and gives the update phase its panels,
 * message box and pack calls. An asynchronous request goes through the cache, then the requests
 * under way, then the pack manager, and last, where no packs are used, the project's folders; the
 * finished operation is cached before its callbacks run. The by-name lookup for templates shares
 * that cache when no packs are used and otherwise reads packs already loaded. The static mode and
 * switches choose the path, so they must be set before the first load.
 */
#include "resources/ResourcesManager.h"

#include <algorithm>
#include <filesystem>

#include "data/VelLocalization.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/AssetLookup.h"
#include "engine/scene/ComponentSingleton.h"
#include "engine/scene/Templates.h"
#include "resources/AssetBundleLoadAssetOperationSimulation.h"
#include "resources/AssetBundleManager.h"
#include "resources/ResourceDownloader.h"
#include "resources/UIMessageBox.h"
#include "uikit/UIRoot.h"

namespace resources {

ResourcesManager& ResourcesManager::GetInstance(engine::Engine& engine) {
  return engine::ComponentSingleton<ResourcesManager>::Get(engine);
}

ResourcesManager::ResourcesManager() = default;

ResourcesManager::~ResourcesManager() = default;

// The phase gets this object twice, as the component and as the UpdatePhaseHost through which it
// calls the panel, mode and pack methods below. A second call reuses the same phase object.
engine::Task ResourcesManager::Initialize(std::function<void()> onInitFinished) {
  // Made on first use: the phase keeps a handle to this component, which needs it fully built.
  if (!phase_) phase_ = std::make_unique<UpdatePhase>(*this, *this);
  return phase_->Initialize(std::move(onInitFinished));
}

void ResourcesManager::Update() {
  // Only while files are pending or in flight: otherwise the downloader reads 0 and would wipe
  // the 100% the phase set for the maintenance notice or a finished download.
  UIResourcesUpdate* panel = m_uiupdate.get();
  // Leaving here first also keeps frames without a panel from reaching the downloader's
  // GetInstance, which makes the component when there is none.
  if (panel == nullptr) return;
  const ResourceDownloader& downloader = ResourceDownloader::GetInstance(engine());
  if (downloader.pendingCount() + downloader.inFlightCount() > 0) {
    panel->SetProgress(downloader.GetRequestProgress());
  }
}

std::string ResourcesManager::Format(std::string_view key) {
  return data::VelLocalization::GetInstance(engine()).Format(key);
}

void ResourcesManager::ShowMessageBox(const std::string& message, const std::string& yes,
                                      std::function<void(bool)> callback) {
  auto made =
      engine::Templates::Instantiate(engine(), "Prefabs/panel_updatemessagebox", GetUIRoot());
  UIMessageBox* box = made ? made->GetComponent<UIMessageBox>() : nullptr;
  if (box == nullptr) {
    // On this path `callback` is dropped uncalled; the log line is the only trace of the message.
    engine::Log::Error("The message box template can't be built; message: " + message);
    return;
  }
  box->Show(message, yes, Format("关闭"), std::move(callback));
}

// Calling it again while the panel exists changes nothing. When the template can't be built the
// handle stays empty, and SetProgress, SetStatusText and CloseProgressPanel then do nothing.
void ResourcesManager::ShowProgressPanel() {
  if (m_uiupdate) return;
  auto made = engine::Templates::Instantiate(engine(), "Prefabs/panel_update", GetUIRoot());
  if (UIResourcesUpdate* panel = made ? made->GetComponent<UIResourcesUpdate>() : nullptr) {
    m_uiupdate = engine::Ref<UIResourcesUpdate>(panel);
  }
}

void ResourcesManager::SetProgress(float progress) {
  if (UIResourcesUpdate* panel = m_uiupdate.get()) panel->SetProgress(progress);
}

void ResourcesManager::SetStatusText(const std::string& text) {
  if (UIResourcesUpdate* panel = m_uiupdate.get()) panel->SetText(text);
}

void ResourcesManager::CloseProgressPanel() {
  if (UIResourcesUpdate* panel = m_uiupdate.get()) panel->gameObject().Destroy();
  // Cleared along with the object, so the next ShowProgressPanel builds a new panel.
  m_uiupdate = {};
}

engine::Task ResourcesManager::InitializePacks(std::string base, ResourceMode mode) {
  AssetBundleManager& manager = AssetBundleManager::GetInstance(engine());
  // The realtime switch and the variant are read at this moment, so both have to be set before the
  // phase gets to this step.
  co_await manager.Initialize(std::move(base), mode, m_RealtimeResources, m_ActiveVariant);
}

engine::Task ResourcesManager::PreloadPack(std::string name) {
  AssetBundleManager& manager = AssetBundleManager::GetInstance(engine());
  co_await manager.AsyncLoadAssetBundle(std::move(name), nullptr);
}

std::vector<std::string> ResourcesManager::TakeFailedPacks() {
  return AssetBundleManager::GetInstance(engine()).TakeFailedAssetBundles();
}

// The names are taken by value because the coroutine still uses them after it has been suspended,
// when the caller's strings may be gone.
engine::Task ResourcesManager::AsyncLoadResource(std::string assetBundleName, std::string assetName,
                                                 OnLoaded onloaded, bool unloadAssetBundle,
                                                 std::string typeName) {
  const auto keep = self();
  // The pack name is no part of the key: "Assets/Arts/a.png" with type "Sprite" gives
  // "Assets/Arts/a.pngSprite" whichever pack was asked for. A request answered from the cache or
  // joined to a running load returns before `unloadAssetBundle` is looked at; only the request
  // that started the load gives a reference back.
  const std::string key = assetName + typeName;
  if (const auto cached = m_LoadedAssets.find(key); cached != m_LoadedAssets.end()) {
    if (onloaded) onloaded(cached->second);
    co_return;
  }
  if (const auto waiting = m_requestingAssets.find(key); waiting != m_requestingAssets.end()) {
    waiting->second->push_back(std::move(onloaded));
    co_return;
  }
  // The pack manager is asked in every mode; only when it has no operation does the mode decide
  // between the project's folders and a refusal.
  std::shared_ptr<AssetBundleLoadAssetOperation> operation =
      AssetBundleManager::GetInstance(engine()).LoadAssetAsync(assetBundleName, assetName,
                                                               typeName);
  // Without packs the asset comes from the project's source folders.
  const bool fromProject = !operation && UsesNoPacks();
  if (fromProject) operation = LoadFromProject(assetBundleName, assetName, typeName);
  if (!operation) {
    engine::Log::Error("资源路径有误 " + assetBundleName + " " + assetName + " " + typeName +
                       " (no such asset: an asset is named by its project path, \"Assets/...\", "
                       "in the pack that packs.json puts its folder in)");
    co_return;
  }
  // The list doubles as the identity of this load: the map and the coroutine share the pointer,
  // and comparing it later shows whether the entry is still this load's.
  auto callbacks = std::make_shared<Callbacks>();
  callbacks->push_back(std::move(onloaded));
  m_requestingAssets.insert_or_assign(key, callbacks);

  if (fromProject) {
    co_await engine::NextFrame();  // in a later frame, as from a pack
  } else {
    co_await AssetBundleLoadOperation::Wait(operation);
  }

  // The key alone would not do. If UnloadAllAsset clears the map during the wait and a new request
  // for the same asset adds its own list, the key is there again but with another pointer, and
  // this load must leave that list alone.
  const auto ours = [&] {
    const auto it = m_requestingAssets.find(key);
    return it != m_requestingAssets.end() && it->second == callbacks;
  };
  if (!ours()) co_return;
  // Cached before the callbacks run, so a callback that asks for the same asset is answered at
  // once. Only one that unloads the key first and then asks again lands in the list being walked
  // below.
  m_LoadedAssets.insert_or_assign(key, operation);
  if (unloadAssetBundle && !fromProject) {
    // The load took its reference on the remapped name; give that one back.
    AssetBundleManager& manager = AssetBundleManager::GetInstance(engine());
    manager.UnloadAssetBundle(manager.RemapVariantName(assetBundleName));
  }
  // By index: a callback may add another for this key.
  for (std::size_t i = 0; i < callbacks->size(); ++i) {
    // Copied, since a callback that adds to the list can make the vector reallocate and would
    // leave a reference dangling while it runs.
    const OnLoaded callback = (*callbacks)[i];
    if (callback) callback(operation);
  }
  // Checked again because a callback may have called UnloadAllAsset and started a new load under
  // this key, whose list must stay.
  if (ours()) m_requestingAssets.erase(key);
}

bool ResourcesManager::UsesNoPacks() {
  return m_LoadResourcesMode == ResourceMode::Local ||
         (m_LoadResourcesMode == ResourceMode::LocalSimulate && m_RealtimeResources);
}

std::shared_ptr<engine::Asset> ResourcesManager::ProjectAsset(const std::string& assetBundleName,
                                                             const std::string& assetName,
                                                             engine::AssetType type,
                                                             std::string& error) {
  if (!m_LocalAssets) {
    // The asset folder is PROJECT/client/Assets.
    const std::filesystem::path assets(engine().application().dataPath());
    // Two steps up from the asset folder: PROJECT/client/Assets, PROJECT/client, PROJECT. A
    // trailing separator in the data path would use up one of the steps.
    m_LocalAssets = std::make_unique<LocalAssetSource>(assets.parent_path().parent_path());
  }
  std::shared_ptr<engine::Asset> asset =
      m_LocalAssets->Load(assetBundleName, assetName, type, m_ActiveVariant, error);
  // An empty `error` is left empty, since that is how callers tell an asset the project lacks from
  // one that does not load.
  if (!asset && !error.empty()) {
    error = "project asset " + assetName + " of pack " + assetBundleName + " does not load: " +
            error;
  }
  return asset;
}

std::shared_ptr<AssetBundleLoadAssetOperation> ResourcesManager::LoadFromProject(
    const std::string& assetBundleName, const std::string& assetName,
    const std::string& typeName) {
  std::string error;
  // Only the exact name "Sprite" selects a sprite; other type names, the empty one included, load
  // as Object.
  const auto type = typeName == "Sprite" ? engine::AssetType::Sprite : engine::AssetType::Object;
  std::shared_ptr<engine::Asset> asset = ProjectAsset(assetBundleName, assetName, type, error);
  if (!asset) {
    if (!error.empty()) engine::Log::Error(error);
    return nullptr;
  }
  return std::make_shared<AssetBundleLoadAssetOperationSimulation>(std::move(asset));
}

std::shared_ptr<engine::Asset> ResourcesManager::FindAsset(const std::string& assetBundleName,
                                                          const std::string& assetName,
                                                          std::string& error) {
  if (UsesNoPacks()) {
    // Kept with the finished loads, so that every user gets the same asset, as from a pack.
    if (const auto cached = m_LoadedAssets.find(assetName); cached != m_LoadedAssets.end())
      return cached->second->GetAssetObject();
    std::shared_ptr<engine::Asset> asset =
        ProjectAsset(assetBundleName, assetName, engine::AssetType::Object, error);
    if (asset) {
      m_LoadedAssets.insert_or_assign(
          assetName, std::make_shared<AssetBundleLoadAssetOperationSimulation>(asset));
    }
    return asset;
  }
  AssetBundleManager& manager = AssetBundleManager::GetInstance(engine());
  const std::string pack = manager.RemapVariantName(assetBundleName);
  LoadedAssetBundle* bundle = manager.GetLoadedAssetBundle(pack);
  if (bundle == nullptr) {
    error = "pack " + pack + " is not loaded";
    return nullptr;
  }
  return bundle->m_AssetBundle->LoadAsset(assetName);
}

void ResourcesManager::ServeNamedAssets(engine::Engine& engine) {
  // The finder looks the component up on each call instead of holding a pointer to it, so it does
  // not depend on one instance staying alive.
  engine.Service<engine::AssetLookup>().SetFinder(
      [&engine](const std::string& pack, const std::string& asset, std::string& error) {
        return GetInstance(engine).FindAsset(pack, asset, error);
      });
}

std::shared_ptr<engine::Asset> ResourcesManager::SyncLoadResource(
    const std::string& assetBundleName, std::string_view assetName, engine::AssetType type) {
  LoadedAssetBundle* bundle =
      AssetBundleManager::GetInstance(engine()).GetLoadedAssetBundle(assetBundleName);
  return bundle ? bundle->m_AssetBundle->LoadAsset(assetName, type) : nullptr;
}

// Drops only the cache's share: whoever still holds the operation keeps it, a load under way goes
// on, and no pack reference is given back.
void ResourcesManager::UnloadAsset(const std::string& key) {
  m_LoadedAssets.erase(key);
}

void ResourcesManager::UnloadAllAsset() {
  // Emptying this map is what silences running loads: each finds its list gone after its wait and
  // ends without caching or calling back.
  m_requestingAssets.clear();
  m_LoadedAssets.clear();
  AssetBundleManager::GetInstance(engine()).UnloadAllAssetBundle();
}

void ResourcesManager::ForceUnloadAsset(std::span<const std::string> prefixes) {
  if (m_LoadResourcesMode == ResourceMode::Local ||
      (m_LoadResourcesMode == ResourceMode::LocalSimulate && m_RealtimeResources)) {
    return;
  }
  std::vector<std::string> assetPrefixes;
  // Assets and packs are matched differently: prefix "ui/" drops keys starting with
  // "Assets/Arts/ui/", while the pack manager gets "ui/" as it is. The match is on plain text, so
  // "hero" also takes "Assets/Arts/hero2/x".
  for (const std::string& prefix : prefixes) assetPrefixes.push_back("Assets/Arts/" + prefix);
  // Keys are gathered first because UnloadAsset erases from the map, which would invalidate the
  // iterator of a loop still running over it.
  std::vector<std::string> keys;
  for (const auto& [key, operation] : m_LoadedAssets) {
    if (std::any_of(assetPrefixes.begin(), assetPrefixes.end(),
                    [&key = key](const std::string& prefix) { return key.starts_with(prefix); })) {
      keys.push_back(key);
    }
  }
  for (const std::string& key : keys) UnloadAsset(key);
  AssetBundleManager::GetInstance(engine()).ForceUnloadAssetBundle(prefixes);
}

engine::GameObject* ResourcesManager::GetUIRoot() {
  if (engine::GameObject* kept = m_uiroot.get()) return kept;
  engine::GameObject* found = nullptr;
  engine().scenes().ForEachRoot([&](engine::GameObject& root) {
    // The first root with a UIRoot wins; this skips the search in the remaining ones.
    if (found != nullptr) return;
    if (auto* ui = root.GetComponentInChildren<uikit::UIRoot>(true)) found = &ui->gameObject();
  });
  if (found == nullptr) {
    constexpr std::string_view kTemplate = "Prefabs/UI_Root(2D)";
    auto made = engine::Templates::Instantiate(engine(), std::string(kTemplate));
    // Nothing is kept on failure, so the next call searches and builds again.
    if (!made) return nullptr;
    // Named after the last part of the path: the slash is at index 7, so the text from index 8 on
    // gives "UI_Root(2D)".
    made->setName(std::string(kTemplate.substr(kTemplate.rfind('/') + 1)));
    found = made.get();
  }
  m_uiroot = engine::Ref<engine::GameObject>(found);
  return found;
}

}  // namespace resources
