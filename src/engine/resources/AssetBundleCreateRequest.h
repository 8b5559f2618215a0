#pragma once

#include <memory>

#include "engine/resources/AsyncOperation.h"

namespace engine {

class AssetBundle;

// Creation of a pack from bytes; once done it holds the pack, or none when the bytes were not a
// pack (the reason was logged).
class AssetBundleCreateRequest : public AsyncOperation {
 public:
  AssetBundleCreateRequest(const Time& time, std::shared_ptr<AssetBundle> bundle)
      : AsyncOperation(time), bundle_(std::move(bundle)) {}

  // Null until done.
  std::shared_ptr<AssetBundle> assetBundle() const { return isDone() ? bundle_ : nullptr; }

 private:
  std::shared_ptr<AssetBundle> bundle_;
};

}  // namespace engine
