#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"

namespace engine {

std::shared_ptr<GameObject> GameObject::Create(Engine& engine, std::string name,
                                               GameObject* parent) {
  if (parent != nullptr && parent->destroyed()) parent = nullptr;
  auto object = std::make_shared<GameObject>(engine);
  object->setName(std::move(name));
  if (parent != nullptr) {
    object->parent_ = parent;
    object->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(object);
  } else {
    engine.scenes().AddRoot(engine.scenes().activeScene(), object);
  }
  object->transform_.Attach(*object, nullptr, Transform::kTypeName);
  return object;
}

GameObject::GameObject(Engine& engine) : engine_(&engine) {}
GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
  if (layer < 0 || layer >= Layers::kCount) {
    Log::Error("layer out of range: " + std::to_string(layer));
    return;
  }
  if (layer_ == layer) return;
  layer_ = layer;
  transform_.NotifyWatchers();
}

const std::string& GameObject::sceneName() const {
  static const std::string none;
  const GameObject* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  return root->scene_ != nullptr ? root->scene_->name() : none;
}

void GameObject::AttachComponent(std::shared_ptr<Component> component, std::string_view typeName) {
  if (destroyed()) {
    Log::Error("cannot add a component to the destroyed object " + name());
    return;
  }
  component->Attach(*this, std::static_pointer_cast<GameObject>(shared_from_this()), typeName);
  if (components_.capacity() == 0) components_.reserve(4);  // one allocation for most objects
  components_.push_back(component);
  engine_->NoteHierarchyChange();
  engine_->Track(component);  // joins the frame in creation order
  component->RefreshActive();
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const ComponentRegistry::Type* type = engine_->registry().Find(typeName);
  if (type == nullptr) {
    Log::Error("unknown component type \"" + std::string(typeName) + "\"");
    return nullptr;
  }
  auto component = type->create();
  Component* raw = component.get();
  AttachComponent(std::move(component), type->name);
  return raw;
}

Component* GameObject::GetComponent(std::string_view typeName) {
  if (typeName == Transform::kTypeName) return &transform_;
  for (const auto& c : components_)
    if (!c->destroyed() && c->typeName() == typeName) return c.get();
  return nullptr;
}

void GameObject::SetActive(bool active) {
  if (destroyed() || activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy(parent_ == nullptr || parent_->activeInHierarchy_);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Lifecycle calls may add or destroy components or children: the walk goes over the lists as
  // they were. The engine keeps every component it tracks alive until the frame's end, so plain
  // pointers do for them; children are held by the copy.
  constexpr std::size_t kInline = 8;
  const std::size_t count = components_.size();
  Component* inlineList[kInline];
  std::vector<Component*> heapList;
  Component** list = inlineList;
  if (count > kInline) {
    heapList.resize(count);
    list = heapList.data();
  }
  for (std::size_t i = 0; i < count; ++i) list[i] = components_[i].get();
  for (std::size_t i = 0; i < count; ++i) list[i]->RefreshActive();
  if (children_.empty()) return;
  const auto children = children_;
  for (const auto& child : children)
    if (child->parent_ == this) child->UpdateActiveInHierarchy(activeInHierarchy_);
}

bool GameObject::SendMessage(const std::string& method, const MessageArgs& args) {
  const auto components = components_;
  bool received = false;
  for (const auto& c : components) received = c->ReceiveMessage(method, args) || received;
  return received;
}

void GameObject::DestroyComponent(Component& component) {
  const auto keep = component.self();
  engine_->NoteHierarchyChange();
  component.DestroyNow();
  // A destroyed object walks its list and then clears it.
  if (destroyed()) return;
  std::erase_if(components_, [&](const std::shared_ptr<Component>& c) { return c.get() == &component; });
}

void GameObject::Destroy() {
  if (destroyed()) return;
  const auto self = shared_from_this();
  MarkDestroyed();
  engine_->NoteHierarchyChange();
  // Taken out first: each child then leaves an empty list instead of searching all its
  // siblings, which made destroying a wide tree quadratic.
  std::vector<std::shared_ptr<GameObject>> children;
  children.swap(children_);
  for (const auto& child : children) child->Destroy();
  // The list holds still from here: a destroyed object takes no components and keeps the ones
  // destroyed meanwhile until it clears them below.
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->DestroyNow();
  transform_.DestroyNow();
  if (parent_ != nullptr) {
    std::erase_if(parent_->children_, [this](const auto& c) { return c.get() == this; });
    parent_ = nullptr;
  } else {
    engine_->scenes().RemoveRoot(*this);
  }
  // Components hold their object; dropping them here breaks the cycle.
  components_.clear();
  children_.clear();
}

}  // namespace engine
