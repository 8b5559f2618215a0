#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/scene/Message.h"
#include "engine/task/Task.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

// A behaviour attached to a scene object. Subclasses declare
// `static constexpr std::string_view kTypeName` and override the lifecycle calls they need.
// Lifecycle: Awake when added (or when its object first becomes active), OnEnable/OnDisable
// as it becomes active and enabled or stops being so, Start before its first Update, Update and
// LateUpdate every frame while active and enabled, OnDestroy when destroyed.
class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return *ownerTransform_; }
  Engine& engine() const { return *engine_; }
  std::string_view typeName() const { return typeName_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Destroys this component (not allowed for the Transform).
  void Destroy();

  // Starts a task owned by this component; its first step runs before this returns.
  TaskHandle StartTask(Task task);
  void StopAllTasks();

  // Handlers for messages sent by method name (GameObject::SendMessage).
  using MessageHandler = std::function<void(const MessageArgs& args)>;
  void RegisterMessage(std::string method, MessageHandler handler);
  bool ReceiveMessage(const std::string& method, const MessageArgs& args);

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Reached only by components that do not override them: those are then left out of the
  // frame loop's calls. An override therefore never calls these (they do nothing).
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // For components watching their transform (Transform::Watch): the object's world placement
  // or its layer may have changed.
  virtual void OnPlacementChanged() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class Transform;

  // `hold` keeps the owner alive while the component is referenced (null for the transform,
  // which lives inside its object).
  void Attach(GameObject& owner, std::shared_ptr<GameObject> hold, std::string_view typeName);
  // Brings the component's enabled state in line with its object; runs Awake once.
  void RefreshActive();
  void DestroyNow();

  // The frame loop lists a component for a phase while it is live, started and overrides the
  // phase's call.
  std::uint64_t order_ = 0;  // creation number in the frame, 0 for the transform
  bool live_ = false;  // OnEnable ran without a matching OnDisable
  bool started_ = false;
  bool noUpdate_ = false;
  bool noLateUpdate_ = false;
  bool inUpdaters_ = false;  // has a filled slot in the engine's update list
  bool inLateUpdaters_ = false;
  // Where its slots were last found in those lists (checked before use: the lists move).
  std::uint32_t updaterSlot_ = 0;
  std::uint32_t lateUpdaterSlot_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool dying_ = false;
  bool tasked_ = false;  // started a task once: its tasks are stopped when it is destroyed
  GameObject* owner_ = nullptr;
  // The owner's transform and engine, for the accessors that frame calls use all the time.
  Transform* ownerTransform_ = nullptr;
  Engine* engine_ = nullptr;
  std::shared_ptr<GameObject> ownerHold_;
  std::string_view typeName_;
  std::unordered_map<std::string, MessageHandler> messages_;
};

}  // namespace engine
