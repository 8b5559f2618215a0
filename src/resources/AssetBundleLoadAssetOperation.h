#pragma once

#include <memory>

#include "engine/resources/Asset.h"
#include "resources/AssetBundleLoadOperation.h"

namespace resources {

// An operation that ends with one asset, or none.
class AssetBundleLoadAssetOperation : public AssetBundleLoadOperation {
 public:
  // The asset if there is one and it is a T, else null.
  template <class T>
  std::shared_ptr<T> GetAsset() const {
    return std::dynamic_pointer_cast<T>(GetAssetObject());
  }

  virtual std::shared_ptr<engine::Asset> GetAssetObject() const = 0;
};

}  // namespace resources
