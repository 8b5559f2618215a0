/*
 * Waits for a pack and then starts the load of one asset from it. The manager calls Update each
 * frame until it returns false, which happens once the request exists or an error is set; after
 * that IsDone follows the request or the error. While the pack is still loading, both m_Request
 * and m_DownloadingError are empty.
 */
#include "resources/AssetBundleLoadAssetOperationFull.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "resources/AssetBundleManager.h"

namespace resources {

AssetBundleLoadAssetOperationFull::AssetBundleLoadAssetOperationFull(AssetBundleManager& manager,
                                                                     std::string assetBundleName,
                                                                     std::string assetName,
                                                                     engine::AssetType type)
    : manager_(&manager),
      m_AssetBundleName(std::move(assetBundleName)),
      m_AssetName(std::move(assetName)),
      m_Type(type) {}

bool AssetBundleLoadAssetOperationFull::Update() {
  if (m_Request) return false;
  AssetBundleManager* manager = manager_.get();
  // A pack's failure was logged where it happened; only the operation's own errors are logged
  // here, so that each failure makes one line.
  if (manager == nullptr) {
    m_DownloadingError = "the pack manager is gone; " + m_AssetName + " is not loaded";
    engine::Log::Error(m_DownloadingError);
    return false;
  }
  // A null bundle with an empty error means that the pack or a dependency is still on its way.
  if (LoadedAssetBundle* bundle =
          manager->GetLoadedAssetBundle(m_AssetBundleName, m_DownloadingError)) {
    m_Request =
        bundle->m_AssetBundle->LoadAssetAsync(manager->engine().time(), m_AssetName, m_Type);
    // The operation leaves the progress list here, though the asset may still be loading; IsDone
    // polls m_Request from now on.
    return false;
  }
  if (!m_DownloadingError.empty()) return false;
  // Starts the pack again if it was unloaded while this operation waited; false means that no load
  // is possible.
  if (!manager->Reload(m_AssetBundleName, LoadsManifest())) {
    m_DownloadingError = std::string(AssetBundleManager::kNoManifest);
    engine::Log::Error(m_DownloadingError);
    return false;
  }
  return true;
}

bool AssetBundleLoadAssetOperationFull::IsDone() {
  if (m_Request) return m_Request->isDone();
  return !m_DownloadingError.empty();
}

std::shared_ptr<engine::Asset> AssetBundleLoadAssetOperationFull::GetAssetObject() const {
  return m_Request && m_Request->isDone() ? m_Request->asset() : nullptr;
}

}  // namespace resources
