#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/CopyMap.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace uikit {

// Base of widgets and panels: an alpha that multiplies down the hierarchy, four corners in the
// world, and anchors that tie each edge to a point between two edges of a target.
class UIRect : public engine::Component {
 public:
  // One edge's anchor: at `relative` between the target's two opposite edges (0 the left or
  // bottom one, 1 the right or top one), moved by `absolute` units. A target that is not a
  // rectangle stands for its position.
  struct AnchorPoint {
    engine::Ref<engine::Transform> target;
    float relative = 0;
    int absolute = 0;
  };
  enum class AnchorUpdate { OnEnable = 0, OnUpdate = 1, OnStart = 2 };

  AnchorPoint leftAnchor;
  AnchorPoint rightAnchor{{}, 1, 0};
  AnchorPoint bottomAnchor;
  AnchorPoint topAnchor{{}, 1, 0};
  AnchorUpdate updateAnchors = AnchorUpdate::OnUpdate;

  virtual float alpha() const = 0;
  virtual void setAlpha(float value) = 0;
  // This rectangle's alpha times the final alpha of the nearest rectangle above it.
  float finalAlpha() const;
  // The nearest rectangle on the objects above this one (not on its own object); kept while the
  // hierarchy stays as it was.
  UIRect* parentRect() const;

  // Bottom-left, top-left, top-right, bottom-right.
  virtual std::array<engine::Vector3, 4> worldCorners() const = 0;
  // Middles of the left, top, right and bottom edges, in the space of `relativeTo` (world space
  // when null).
  std::array<engine::Vector3, 4> GetSides(const engine::Transform* relativeTo) const;

  bool isAnchored() const {
    return leftAnchor.target || rightAnchor.target || bottomAnchor.target || topAnchor.target;
  }
  // Ties all four edges to the target's edges with no offsets; null removes the anchors.
  void SetAnchor(engine::Transform* target);
  // Applies the anchors now.
  void UpdateAnchors() {
    if (isAnchored()) OnAnchor();
  }

  // The first rectangle on the object or above it.
  static UIRect* FindInParents(engine::GameObject& object);

 protected:
  void OnEnable() override;
  void Start() override;
  // Inline: every widget runs it every frame, mostly to find it has no anchors.
  void Update() override {
    if (updateAnchors == AnchorUpdate::OnUpdate) UpdateAnchors();
  }
  // Moves and sizes this rectangle after its anchors.
  virtual void OnAnchor() = 0;
 private:
  mutable UIRect* parentRect_ = nullptr;
  mutable std::uint64_t parentRectVersion_ = 0;
};

// An anchor copied within a copied tree follows the copy of its target.
inline UIRect::AnchorPoint CopiedValue(const UIRect::AnchorPoint& point,
                                       const engine::CopyMap& map) {
  return {map.Remap(point.target), point.relative, point.absolute};
}

}  // namespace uikit
