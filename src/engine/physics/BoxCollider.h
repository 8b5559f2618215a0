#pragma once

#include <cstdint>
#include <string_view>

#include "engine/physics/Collider.h"

namespace engine {

// A box of the given size around center, both in the object's local space. Scale stretches it
// along the object's axes.
class BoxCollider : public Collider {
 public:
  static constexpr std::string_view kTypeName = "BoxCollider";

  const Vector3& center() const { return center_; }
  void setCenter(const Vector3& center);
  const Vector3& size() const { return size_; }
  void setSize(const Vector3& size);

  std::optional<RaycastHit> Cast(const Ray& ray, float radius, float maxDistance) override;
  Bounds WorldBounds() override;

 private:
  // The box in world space, kept while the transform, center and size stay as they were.
  struct Frame {
    std::uint64_t stamp = 0;
    Vector3 center;
    Vector3 size;
    Vector3 worldCenter;
    Vector3 axis[3];
    Vector3 extents;
    float boundingRadius = 0;  // of the sphere around the box
  };
  const Frame& WorldFrame();

  Vector3 center_;
  Vector3 size_{1, 1, 1};
  Frame frame_;
};

}  // namespace engine
