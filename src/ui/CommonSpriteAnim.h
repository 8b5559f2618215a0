#pragma once

#include <memory>
#include <string_view>

#include "engine/resources/AtlasAsset.h"
#include "engine/scene/Component.h"

namespace ui {

// Shows the first sprite of `atlas` (by name) on the sprite renderer of its object when it
// starts, pivoted at its bottom-left corner.
class CommonSpriteAnim : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CommonSpriteAnim";

  std::shared_ptr<engine::AtlasAsset> atlas;

 protected:
  void Start() override;
};

}  // namespace ui
