#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vector4.h"
#include "engine/render/Sprite.h"
#include "uikit/UIWidget.h"

namespace uikit {

// A widget showing a named sprite of the UI's atlas; `fillAmount` (0..1) is how much of it a
// filled sprite shows, from the left. `sprite` is the atlas entry drawn (none: a flat rectangle
// of the widget's colour). A sprite with a border (left, bottom, right, top texture pixels) is
// drawn sliced: the corners keep their size and the edges and the middle stretch.
class UISprite : public UIWidget {
 public:
  static constexpr std::string_view kTypeName = "UISprite";

  std::string spriteName;
  float fillAmount = 1;
  std::shared_ptr<engine::Sprite> sprite;
  engine::Vector4 border;

  void OnFill(UIGeometry& geometry) const override;
  std::uint64_t fillKey() const override;
};

}  // namespace uikit
