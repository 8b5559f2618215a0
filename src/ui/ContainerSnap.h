#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "uikit/UIRoot.h"

namespace ui {

// Base of the snaps that fit their object's widget to a container's rectangle: they run when
// they start and every frame while enabled; with `runOnlyOnce` they disable themselves after each
// run and run again when the screen changes size. Without a container nothing happens.
class ContainerSnap : public engine::Component {
 public:
  engine::Ref<engine::GameObject> container;
  bool runOnlyOnce = true;

  void Run();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  virtual void Snap(engine::GameObject& box) = 0;

  engine::Ref<uikit::UIRoot> mRoot;

 private:
  bool mStarted = false;
};

}  // namespace ui
