#pragma once

#include <memory>

#include "engine/resources/Asset.h"
#include "engine/resources/AsyncOperation.h"

namespace engine {

// Loading of one asset from a pack; once done it holds the asset, or none.
class AssetBundleRequest : public AsyncOperation {
 public:
  AssetBundleRequest(const Time& time, std::shared_ptr<Asset> asset)
      : AsyncOperation(time), asset_(std::move(asset)) {}

  // Null until done.
  std::shared_ptr<Asset> asset() const { return isDone() ? asset_ : nullptr; }

 private:
  std::shared_ptr<Asset> asset_;
};

}  // namespace engine
