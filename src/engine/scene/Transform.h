#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// The world matrix and its inverse are computed on demand and kept until this transform or an
// ancestor changes (a change marks the transform and its descendants).
class Transform : public Component {
 public:
  static constexpr std::string_view kTypeName = "Transform";

  // The transform lives inside its object and shares its ownership.
  std::shared_ptr<Object> self() override;

  const Vector3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    if (worldKept_ || inverseKept_) Changed();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    if (worldKept_ || inverseKept_) Changed();
  }
  const Vector3& localScale() const { return localScale_; }
  void setLocalScale(const Vector3& s) {
    localScale_ = s;
    if (worldKept_ || inverseKept_) Changed();
  }
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void setLocalEulerAngles(const Vector3& degrees) {
    setLocalRotation(Quaternion::Euler(degrees.x, degrees.y, degrees.z));
  }

  Vector3 position() const;
  void setPosition(const Vector3& world);
  Quaternion rotation() const;
  void setRotation(const Quaternion& world);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void setEulerAngles(const Vector3& degrees) {
    setRotation(Quaternion::Euler(degrees.x, degrees.y, degrees.z));
  }
  Vector3 lossyScale() const;

  const Matrix4x4& localToWorldMatrix() const;
  const Matrix4x4& worldToLocalMatrix() const;
  // Changes whenever the world matrix is computed anew, so that values derived from it can be
  // kept alongside the number they were made from.
  std::uint64_t worldStamp() const {
    localToWorldMatrix();
    return worldStamp_;
  }
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }

  // The object's +z axis in the world. Setting it turns the object to face that way with its up
  // axis as near world up as it can be (a zero direction gives the identity rotation).
  Vector3 forward() const { return rotation() * Vector3::Forward; }
  void setForward(const Vector3& direction) { setRotation(Quaternion::LookRotation(direction)); }
  // Turns the object so that its forward axis points at the world point (not when it is there,
  // within 1e-5).
  void LookAt(const Vector3& worldPoint) {
    const Vector3 to = worldPoint - position();
    if (to.SqrMagnitude() >= 1e-10f) setForward(to);
  }

  void Translate(const Vector3& delta) { setPosition(position() + delta); }
  void Rotate(const Vector3& eulerDegrees) {
    setLocalRotation(localRotation_ *
                     Quaternion::Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z));
  }

  // Hierarchy. A null parent moves the object to the root of its scene.
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // Finds a descendant by a path of names ("a/b/c"), inactive ones included.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;

  // Watchers hear of every change of this object's world placement (its own, an ancestor's or
  // a new parent) and of its layer; used to keep world bounds without checking them on reads.
  void Watch(Component& watcher);
  void Unwatch(Component& watcher);
  void NotifyWatchers();

 private:
  // Drops the kept world matrices of this transform and its descendants. A transform without
  // them has descendants without them, so the walk stops there (the setters check that first:
  // a moving object whose matrix nobody reads pays no call).
  void Changed();

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1, 1, 1};
  mutable Matrix4x4 world_;
  mutable Matrix4x4 inverseWorld_;
  mutable std::uint64_t worldStamp_ = 0;
  mutable bool worldKept_ = false;
  mutable bool inverseKept_ = false;
  std::vector<Component*> watchers_;
};

}  // namespace engine
