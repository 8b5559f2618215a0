#pragma once

#include <map>
#include <memory>
#include <string_view>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

// The part of a skeletal-animation renderer the host drives: its material overrides. The mesh
// renderer on the same object draws with the override of its shared material when there is one.
class SkeletonRenderer : public Component {
 public:
  static constexpr std::string_view kTypeName = "SkeletonRenderer";

  // Original material -> the material drawn in its place.
  std::map<std::shared_ptr<Material>, std::shared_ptr<Material>> customMaterialOverride;

  // The material drawn for `original`: its override, else itself.
  const std::shared_ptr<Material>& MaterialFor(const std::shared_ptr<Material>& original) const {
    const auto it = customMaterialOverride.find(original);
    return it == customMaterialOverride.end() ? original : it->second;
  }
};

}  // namespace engine
