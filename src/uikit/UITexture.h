#pragma once

#include <memory>
#include <string_view>

#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "uikit/UIWidget.h"

namespace uikit {

// A widget showing a whole texture. With a material of the built-in oval mask shader it shows
// the texture through the material's oval (kept as a masked copy, made again when the texture's
// pixels or the mask's values change).
class UITexture : public UIWidget {
 public:
  static constexpr std::string_view kTypeName = "UITexture";

  std::shared_ptr<engine::Texture2D> mainTexture;
  std::shared_ptr<engine::Material> material;

  // Sizes the widget to the texture's pixels; nothing without a texture.
  void MakePixelPerfect();

  void OnFill(UIGeometry& geometry) const override;
  std::uint64_t fillKey() const override;

 private:
  // The texture drawn: the main one, or its masked copy.
  const engine::Texture2D* Shown() const;

  struct Masked {
    std::shared_ptr<engine::Texture2D> texture;
    std::uint64_t sourceId = 0;
    std::uint64_t sourceRevision = 0;
    engine::shaders::OvalMask mask;
  };
  mutable Masked masked_;
};

}  // namespace uikit
