/*
 * Derives world placement from local values by walking up the parents, and edits the hierarchy
 * they form. The world matrix and its inverse are computed when read; Changed drops them down the
 * subtree and tells the watchers. The parent and child links themselves live in GameObject, and
 * SetParent moves ownership between a parent's child list and the scene manager's roots. World
 * setters convert into the parent's space and go through the local setters, so both kinds drop the
 * kept matrices in the same way.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

// The aliasing constructor makes a pointer to this transform that counts as a reference to the
// game object, so holding it keeps the whole object alive.
std::shared_ptr<Object> Transform::self() {
  return std::shared_ptr<Object>(gameObject().self(), this);
}

Transform* Transform::parent() const {
  GameObject* p = gameObject().parent();
  return p != nullptr ? &p->transform() : nullptr;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (!worldKept_) {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    const Transform* p = parent();
    // Asking the parent makes it keep its matrix too, so a kept matrix implies kept ones all the
    // way up. Changed relies on this when it stops early.
    world_ = p != nullptr ? p->localToWorldMatrix() * local : local;
    worldKept_ = true;
    // One counter serves all transforms, so two computations do not share a number, even across
    // objects. The first is 1, which leaves 0 for a matrix not yet computed. Relaxed order is
    // enough because only uniqueness matters.
    static std::atomic<std::uint64_t> stamps{0};
    worldStamp_ = stamps.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  return world_;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
  if (!inverseKept_ || !worldKept_) {
    inverseWorld_ = localToWorldMatrix().Inverse();
    inverseKept_ = true;
  }
  return inverseWorld_;
}

// A watcher reads the world matrix when it takes the placement in (which keeps it), so a kept
// matrix is the only one whose change it must hear of.
void Transform::Changed() {
  if (!worldKept_ && !inverseKept_) return;
  // Cleared before the watchers are told, so one that reads this matrix in its callback gets the
  // new placement.
  worldKept_ = false;
  inverseKept_ = false;
  NotifyWatchers();
  for (const auto& child : gameObject().children_) child->transform_.Changed();
}

// Registering twice has no further effect. The list holds plain pointers and owns nothing, so a
// watcher must be removed before it is destroyed.
void Transform::Watch(Component& watcher) {
  if (std::find(watchers_.begin(), watchers_.end(), &watcher) == watchers_.end())
    watchers_.push_back(&watcher);
}

void Transform::Unwatch(Component& watcher) {
  std::erase(watchers_, &watcher);
}

void Transform::NotifyWatchers() {
  // Goes by index because a callback that adds a watcher may reallocate the vector, which would
  // invalidate iterators.
  for (std::size_t i = 0; i < watchers_.size(); ++i) watchers_[i]->OnPlacementChanged();
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p != nullptr ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vector3& world) {
  const Transform* p = parent();
  setLocalPosition(p != nullptr ? p->InverseTransformPoint(world) : world);
}

// Multiplies rotations up the chain instead of reading the matrix, so scale does not enter into
// it.
Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p != nullptr ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const Quaternion& world) {
  const Transform* p = parent();
  setLocalRotation(p != nullptr ? p->rotation().Inverse() * world : world);
}

// Multiplies scales axis by axis and ignores rotation: a parent at (2, 1, 1) and a local (3, 1, 1)
// give (6, 1, 1). Under a rotated, unevenly scaled parent this is only an approximation.
Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p != nullptr ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return localToWorldMatrix().MultiplyPoint3x4(local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return worldToLocalMatrix().MultiplyPoint3x4(world);
}

// The walk starts at this transform, so it counts as a child of itself; SetParent thereby also
// refuses to make an object its own parent.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent())
    if (t == &other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject& self = gameObject();
  if (self.destroyed()) return;
  // A destroyed parent is treated as none, so the object becomes a root.
  if (newParent != nullptr && newParent->gameObject().destroyed()) newParent = nullptr;
  if (newParent == parent()) return;
  if (newParent != nullptr && newParent->IsChildOf(*this)) {
    Log::Error("cannot make " + self.name() + " a child of its own descendant");
    return;
  }
  // Read before detaching, while the old parent chain still defines them.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();

  // Detach, remembering the scene of the old root for an object that becomes a root.
  Transform& oldRoot = root();
  Scene* scene = oldRoot.gameObject().scene_;
  std::shared_ptr<GameObject> held;
  if (GameObject* oldParent = self.parent_) {
    auto& siblings = oldParent->children_;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const auto& c) { return c.get() == &self; });
    // Moved out before the erase, so the object stays alive while it is in no list.
    held = std::move(*it);
    siblings.erase(it);
    self.parent_ = nullptr;
  } else {
    held = self.engine().scenes().RemoveRoot(self);
  }
  if (!held) return;

  if (newParent != nullptr) {
    GameObject& p = newParent->gameObject();
    self.parent_ = &p;
    p.children_.push_back(std::move(held));
  } else {
    self.engine().scenes().AddRoot(scene != nullptr ? *scene : self.engine().scenes().activeScene(),
                                   std::move(held));
  }
  self.engine().NoteHierarchyChange();
  // The kept matrices belong to the old parent chain. When worldPositionStays is false no setter
  // follows, so this call is what drops them.
  Changed();
  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    const Vector3 ps = newParent != nullptr ? newParent->lossyScale() : Vector3(1, 1, 1);
    // Undoes the new parent's scale: a world scale of 6 under a parent of 2 becomes a local 3. An
    // axis where the parent's scale is 0 cannot be divided and takes the world value.
    setLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                   ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                   ps.z != 0 ? worldScale.z / ps.z : worldScale.z});
  }
  // A root has no parent to hold it inactive, so it counts as having an active one.
  self.UpdateActiveInHierarchy(newParent == nullptr || newParent->gameObject().activeInHierarchy());
}

Transform& Transform::root() {
  Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return *t;
}

int Transform::childCount() const {
  return static_cast<int>(gameObject().children().size());
}

Transform* Transform::GetChild(int index) const {
  const auto& children = gameObject().children();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return &children[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
  const GameObject& self = gameObject();
  const GameObject* p = self.parent();
  if (p == nullptr) return 0;
  const auto& siblings = p->children();
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == &self) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject& self = gameObject();
  GameObject* p = self.parent_;
  if (p == nullptr) return;
  auto& siblings = p->children_;
  const int from = GetSiblingIndex();
  // The index is the place in the finished list. In [a, b, c, d], moving b to 3 first leaves [a,
  // c, d] and then inserts at the end, giving [a, c, d, b]; an index of 99 also becomes 3.
  const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  auto held = std::move(siblings[static_cast<std::size_t>(from)]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + to, std::move(held));
}

// Takes the first child that matches each name and does not go back: with two children "a", of
// which only the second has "b", "a/b" gives null. An empty path gives null as well, while "a/"
// finds "a".
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const auto& child : t->gameObject().children()) {
      if (child->name() == name) {
        next = &child->transform();
        break;
      }
    }
    if (next == nullptr) return nullptr;
    t = next;
  }
  return t == this ? nullptr : const_cast<Transform*>(t);
}

}  // namespace engine
