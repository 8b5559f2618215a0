#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Vector4.h"
#include "engine/render/Sprite.h"
#include "engine/resources/AtlasAsset.h"
#include "uikit/UIWidget.h"

namespace uikit {

// A widget showing a sprite; `fillAmount` (0..1) is how much of it a filled sprite shows, from
// the left. With an `atlas`, `spriteName` names the entry drawn, with the entry's border;
// otherwise (or for a name not in the atlas) `sprite` and `border` are drawn (no sprite: a flat
// rectangle of the widget's colour). A sprite with a border (left, bottom, right, top texture
// pixels) is drawn sliced: the corners keep their size and the edges and the middle stretch.
class UISprite : public UIWidget {
 public:
  static constexpr std::string_view kTypeName = "UISprite";

  std::shared_ptr<engine::AtlasAsset> atlas;
  std::string spriteName;
  float fillAmount = 1;
  std::shared_ptr<engine::Sprite> sprite;
  engine::Vector4 border;

  void OnFill(UIGeometry& geometry) const override;
  std::uint64_t fillKey() const override;

 private:
  // The sprite drawn and its border: the atlas entry named, else the fields.
  std::pair<std::shared_ptr<engine::Sprite>, engine::Vector4> Drawn() const;
};

}  // namespace uikit
