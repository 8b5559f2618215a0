#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/resources/AssetBundleRequest.h"
#include "engine/resources/AssetType.h"
#include "resources/AssetBundleLoadAssetOperation.h"

namespace resources {

class AssetBundleManager;

// Loads one asset from a pack: waits for the pack (and its dependencies) to be loaded, then
// loads the asset. A pack that failed, or a dependency that failed, ends it with that error.
class AssetBundleLoadAssetOperationFull : public AssetBundleLoadAssetOperation {
 public:
  AssetBundleLoadAssetOperationFull(AssetBundleManager& manager, std::string assetBundleName,
                                    std::string assetName, engine::AssetType type);

  bool Update() override;
  bool IsDone() override;
  std::shared_ptr<engine::Asset> GetAssetObject() const override;

  const std::string& assetBundleName() const { return m_AssetBundleName; }
  const std::string& assetName() const { return m_AssetName; }
  // The error the operation ended with; empty otherwise.
  const std::string& error() const { return m_DownloadingError; }

 protected:
  // Whether this operation loads the manifest (which needs no manifest to start).
  virtual bool LoadsManifest() const { return false; }

  engine::Ref<AssetBundleManager> manager_;
  std::string m_AssetBundleName;
  std::string m_AssetName;
  std::string m_DownloadingError;
  engine::AssetType m_Type;
  std::shared_ptr<engine::AssetBundleRequest> m_Request;
};

}  // namespace resources
