#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Component.h"

namespace engine {

// A polyline as render data: widths and colours at its start and end, whether its points are in
// world space or in its object's space, and the points themselves. Widths are in world units
// and face the camera; width and colour run linearly from the first point to the last.
class LineRenderer : public Component, public Drawable {
 public:
  static constexpr std::string_view kTypeName = "LineRenderer";

  float startWidth = 1;
  float endWidth = 1;
  Color startColor = Color::White;
  Color endColor = Color::White;
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New points are at the origin; a negative count is taken as 0.
  void setPositionCount(int count);
  // Out-of-range indices are logged and ignored (reading gives the origin).
  void SetPosition(int index, const Vector3& position);
  Vector3 GetPosition(int index) const;
  const std::vector<Vector3>& positions() const { return positions_; }

  void CollectDraws(const RenderView& view, DrawList& list) override;

 protected:
  void OnEnable() override { Drawable::Register(engine(), this); }
  void OnDisable() override { Drawable::Unregister(engine(), this); }

 private:
  std::vector<Vector3> positions_;
};

}  // namespace engine
