#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace resources {

// Fills the texture widget on its object from a pack when it starts, unless the widget already
// has a texture.
class TextureReload : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "TextureReload";

  std::string assetbundleName;
  std::string assetName;
  bool isNeed = true;

 protected:
  void Start() override;
};

}  // namespace resources
