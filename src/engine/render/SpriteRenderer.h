#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace engine {

// Draws a sprite at its object, tinted by colour.
class SpriteRenderer : public Component {
 public:
  static constexpr std::string_view kTypeName = "SpriteRenderer";

  std::shared_ptr<Sprite> sprite;
  Color color = Color::White;
  MaterialPropertyBlock propertyBlock;  // this renderer's own material values
};

}  // namespace engine
