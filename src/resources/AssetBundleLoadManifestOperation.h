#pragma once

#include "resources/AssetBundleLoadAssetOperationFull.h"

namespace resources {

// Loads the manifest from the manifest pack and hands it to the manager.
class AssetBundleLoadManifestOperation : public AssetBundleLoadAssetOperationFull {
 public:
  using AssetBundleLoadAssetOperationFull::AssetBundleLoadAssetOperationFull;

  bool Update() override;

 protected:
  bool LoadsManifest() const override { return true; }
};

}  // namespace resources
