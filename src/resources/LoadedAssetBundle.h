#pragma once

#include <cstdint>
#include <memory>

#include "engine/resources/AssetBundle.h"

namespace resources {

// A pack that finished loading, with the number of holders that asked for it.
struct LoadedAssetBundle {
  explicit LoadedAssetBundle(std::shared_ptr<engine::AssetBundle> assetBundle)
      : m_AssetBundle(std::move(assetBundle)) {}

  std::shared_ptr<engine::AssetBundle> m_AssetBundle;
  std::int32_t m_ReferencedCount = 1;
};

}  // namespace resources
