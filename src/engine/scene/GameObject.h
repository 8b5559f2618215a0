#pragma once

#include <memory>
#include <type_traits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FastCast.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Engine;
class Scene;
class Transform;

// A scene object: name, active flag, layer, tag, a transform (always its first component),
// other components, and ordered children it owns.
class GameObject : public Object {
 public:
  // Creates an object at the root of the active scene, or under `parent`.
  static std::shared_ptr<GameObject> Create(Engine& engine, std::string name,
                                            GameObject* parent = nullptr);
  explicit GameObject(Engine& engine);
  ~GameObject() override;

  Engine& engine() const { return *engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  int layer() const { return layer_; }
  void setLayer(int layer);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // Scene ownership: the name of the scene the root of this object belongs to.
  const std::string& sceneName() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c), T::kTypeName);
    return ref;
  }
  // Adds a component of a registered type; null (and an error logged) for an unknown name.
  Component* AddComponent(std::string_view typeName);
  void AttachComponent(std::shared_ptr<Component> component, std::string_view typeName);

  template <class T>
  T* GetComponent() {
    if constexpr (std::is_base_of_v<T, Transform>) return &transform_;
    for (const auto& c : components_)
      if (auto* t = FastCast<T>(c.get()); t != nullptr && !c->destroyed()) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false);
  Component* GetComponent(std::string_view typeName);
  // Components other than the transform, in the order they were added.
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // Children in order; the hierarchy is edited through Transform.
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  GameObject* parent() const { return parent_; }

  // Delivers a message to every component with a handler of that name; false if none had one.
  bool SendMessage(const std::string& method, const MessageArgs& args = {});
  // The same with one text argument (the platform bridges' replies).
  bool SendMessage(const std::string& method, const std::string& text) {
    return SendMessage(method, MessageArgs{text});
  }

  void DestroyComponent(Component& component);
  // Marks this object, its components and its children destroyed and detaches it.
  void Destroy();

 private:
  friend class Transform;
  friend class Engine;
  friend class SceneManager;

  void UpdateActiveInHierarchy(bool parentActive);

  Engine* engine_;
  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  int layer_ = 0;
  std::string tag_ = "Untagged";
  Scene* scene_ = nullptr;  // the owning scene, for roots only
  GameObject* parent_ = nullptr;
  std::vector<std::shared_ptr<Component>> components_;
  std::vector<std::shared_ptr<GameObject>> children_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children_)
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

}  // namespace engine
