/*
 * Keeps the manifest load in the manager's list until its asset request finishes, then gives the
 * manager the result.
 */
#include "resources/AssetBundleLoadManifestOperation.h"

#include "engine/log/Log.h"
#include "engine/resources/AssetBundleManifest.h"
#include "resources/AssetBundleManager.h"

namespace resources {

bool AssetBundleLoadManifestOperation::Update() {
  // The base result is ignored: it turns false once the request starts, which would drop this
  // operation before the manifest arrives.
  AssetBundleLoadAssetOperationFull::Update();
  if (m_Request && m_Request->isDone()) {
    auto manifest = GetAsset<engine::AssetBundleManifest>();
    if (!manifest) {
      engine::Log::Error("pack " + m_AssetBundleName + " holds no valid " +
                         std::string(engine::AssetBundleManifest::kAssetName));
    }
    if (AssetBundleManager* manager = manager_.get())
      manager->SetAssetBundleManifestObject(std::move(manifest));
    return false;
  }
  return m_DownloadingError.empty();
}

}  // namespace resources
