#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Texture2D.h"
#include "uikit/UIWidget.h"

namespace uikit {

// A widget showing a whole texture.
class UITexture : public UIWidget {
 public:
  static constexpr std::string_view kTypeName = "UITexture";

  std::shared_ptr<engine::Texture2D> mainTexture;

  // Sizes the widget to the texture's pixels; nothing without a texture.
  void MakePixelPerfect();

  void OnFill(UIGeometry& geometry) const override;
  std::uint64_t fillKey() const override;
};

}  // namespace uikit
