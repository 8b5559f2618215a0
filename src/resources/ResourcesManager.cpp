#include "resources/ResourcesManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentSingleton.h"
#include "engine/scene/Templates.h"
#include "resources/AssetBundleManager.h"
#include "uikit/UIRoot.h"

namespace resources {

ResourcesManager& ResourcesManager::GetInstance(engine::Engine& engine) {
  return engine::ComponentSingleton<ResourcesManager>::Get(engine);
}

engine::Task ResourcesManager::AsyncLoadResource(std::string assetBundleName, std::string assetName,
                                                 OnLoaded onloaded, bool unloadAssetBundle,
                                                 std::string typeName) {
  const auto keep = self();
  const std::string key = assetName + typeName;
  if (const auto cached = m_LoadedAssets.find(key); cached != m_LoadedAssets.end()) {
    if (onloaded) onloaded(cached->second);
    co_return;
  }
  if (const auto waiting = m_requestingAssets.find(key); waiting != m_requestingAssets.end()) {
    waiting->second->push_back(std::move(onloaded));
    co_return;
  }
  auto operation = AssetBundleManager::GetInstance(engine()).LoadAssetAsync(assetBundleName,
                                                                            assetName, typeName);
  if (!operation) {
    engine::Log::Error("资源路径有误 " + assetBundleName + " " + assetName + " " + typeName);
    co_return;
  }
  auto callbacks = std::make_shared<Callbacks>();
  callbacks->push_back(std::move(onloaded));
  m_requestingAssets.insert_or_assign(key, callbacks);

  co_await AssetBundleLoadOperation::Wait(operation);

  const auto ours = [&] {
    const auto it = m_requestingAssets.find(key);
    return it != m_requestingAssets.end() && it->second == callbacks;
  };
  if (!ours()) co_return;
  m_LoadedAssets.insert_or_assign(key, operation);
  if (unloadAssetBundle) {
    // The load took its reference on the remapped name; give that one back.
    AssetBundleManager& manager = AssetBundleManager::GetInstance(engine());
    manager.UnloadAssetBundle(manager.RemapVariantName(assetBundleName));
  }
  // By index: a callback may add another for this key.
  for (std::size_t i = 0; i < callbacks->size(); ++i) {
    const OnLoaded callback = (*callbacks)[i];
    if (callback) callback(operation);
  }
  if (ours()) m_requestingAssets.erase(key);
}

std::shared_ptr<engine::Asset> ResourcesManager::SyncLoadResource(
    const std::string& assetBundleName, std::string_view assetName, engine::AssetType type) {
  LoadedAssetBundle* bundle =
      AssetBundleManager::GetInstance(engine()).GetLoadedAssetBundle(assetBundleName);
  return bundle ? bundle->m_AssetBundle->LoadAsset(assetName, type) : nullptr;
}

void ResourcesManager::UnloadAsset(const std::string& key) {
  m_LoadedAssets.erase(key);
}

void ResourcesManager::UnloadAllAsset() {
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
  for (const std::string& prefix : prefixes) assetPrefixes.push_back("Assets/Arts/" + prefix);
  std::vector<std::string> keys;
  for (const auto& [key, operation] : m_LoadedAssets) {
    if (std::any_of(assetPrefixes.begin(), assetPrefixes.end(),
                    [&](const std::string& prefix) { return key.starts_with(prefix); })) {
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
    if (found != nullptr) return;
    if (auto* ui = root.GetComponentInChildren<uikit::UIRoot>(true)) found = &ui->gameObject();
  });
  if (found == nullptr) {
    constexpr std::string_view kTemplate = "Prefabs/UI_Root(2D)";
    auto made = engine::Templates::Instantiate(engine(), std::string(kTemplate));
    if (!made) return nullptr;
    made->setName(std::string(kTemplate.substr(kTemplate.rfind('/') + 1)));
    found = made.get();
  }
  m_uiroot = engine::Ref<engine::GameObject>(found);
  return found;
}

}  // namespace resources
