/*
 * Runs a component's lifecycle, from attaching it to its object to destroying it. RefreshActive
 * compares the wanted state with `live_`, so OnEnable and OnDisable alternate, and DestroyNow
 * makes the final OnDisable and OnDestroy calls. After a change to `live_` or to the destroyed
 * state, Relist lets the engine update its frame lists. Attach has to come first, since the engine
 * and owner accessors dereference the pointers it sets.
 */
#include "engine/scene/Component.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

void Component::Update() {
  noUpdate_ = true;
  engine().Relist(*this);
}
void Component::LateUpdate() {
  noLateUpdate_ = true;
  engine().Relist(*this);
}

void Component::Attach(GameObject& owner, std::shared_ptr<GameObject> hold,
                       std::string_view typeName) {
  owner_ = &owner;
  ownerTransform_ = &owner.transform();
  engine_ = &owner.engine();
  ownerHold_ = std::move(hold);
  typeName_ = typeName;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed() && owner_ != nullptr && owner_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshActive();
}

void Component::RefreshActive() {
  if (destroyed() || owner_ == nullptr) return;
  // Awake needs only an active object, so a disabled component wakes too. The flag is set before
  // the call, so a setEnabled inside Awake does not run it again.
  if (!awoken_ && owner_->activeInHierarchy()) {
    awoken_ = true;
    Awake();
  }
  // Evaluated after Awake, which may have disabled or destroyed the component; OnEnable is then
  // skipped.
  const bool shouldBeLive = isActiveAndEnabled();
  if (shouldBeLive && !live_) {
    // Set before OnEnable, so that a setEnabled(false) made inside it finds the component live and
    // runs the matching OnDisable.
    live_ = true;
    engine().Relist(*this);
    OnEnable();
  } else if (!shouldBeLive && live_) {
    live_ = false;
    engine().Relist(*this);
    OnDisable();
  }
}

void Component::DestroyNow() {
  // `dying_` stops a second entry while OnDisable or OnDestroy is still running, before the
  // component is marked destroyed.
  if (destroyed() || dying_) return;
  dying_ = true;
  if (live_) {
    live_ = false;
    if (owner_ != nullptr) engine().Relist(*this);
    OnDisable();
  }
  // A component that never woke gets no OnDestroy.
  if (awoken_) OnDestroy();
  MarkDestroyed();
  if (owner_ != nullptr) engine().Relist(*this);  // in case OnDisable or OnDestroy re-enabled it
  if (owner_ != nullptr) engine().NoteDestroyed();
  if (owner_ != nullptr && tasked_) StopAllTasks();
  messages_.clear();
}

void Component::Destroy() {
  if (destroyed() || owner_ == nullptr) return;
  if (this == static_cast<Component*>(&owner_->transform())) {
    Log::Error("a Transform cannot be destroyed on its own; destroy its object instead");
    return;
  }
  owner_->DestroyComponent(*this);
}

TaskHandle Component::StartTask(Task task) {
  if (destroyed() || owner_ == nullptr) {
    Log::Error("a task cannot start on a destroyed component");
    return {};
  }
  tasked_ = true;
  return engine().tasks().Start(*this, std::move(task));
}

void Component::StopAllTasks() { engine().tasks().StopAll(*this); }

// Registering a name again replaces its handler.
void Component::RegisterMessage(std::string method, MessageHandler handler) {
  messages_[std::move(method)] = std::move(handler);
}

bool Component::ReceiveMessage(const std::string& method, const MessageArgs& args) {
  const auto it = messages_.find(method);
  if (it == messages_.end() || destroyed()) return false;
  const MessageHandler handler = it->second;  // the handler may replace itself
  handler(args);
  return true;
}

}  // namespace engine
