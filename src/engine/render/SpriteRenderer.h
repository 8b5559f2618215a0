#pragma once

#include <memory>
#include <string_view>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace engine {

// Draws a sprite at its object, tinted by colour times the "_Color" of its property block;
// higher sorting orders draw later, flips mirror it about its pivot.
class SpriteRenderer : public Component, public Drawable {
 public:
  static constexpr std::string_view kTypeName = "SpriteRenderer";

  std::shared_ptr<Sprite> sprite;
  Color color = Color::White;
  MaterialPropertyBlock propertyBlock;  // this renderer's own material values
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;
  std::shared_ptr<Material> sharedMaterial;  // none: the default sprite material

  void CollectDraws(const RenderView& view, DrawList& list) override;
  // The world box around the drawn rectangle; an empty box at the object without a sprite.
  Bounds bounds() const;

 protected:
  void OnEnable() override { Drawable::Register(engine(), this); }
  void OnDisable() override { Drawable::Unregister(engine(), this); }

 private:
  // The drawn rectangle in the object's space, flips applied: x0, x1, y0, y1.
  void LocalRect(float& x0, float& x1, float& y0, float& y1) const;
};

}  // namespace engine
