/*
 * Run refreshes the root, snaps to the container and, with runOnlyOnce, switches the component
 * off. From then on the resize handler, not Update, brings it back to Run; OnDestroy removes that
 * handler because it captures this object.
 */
#include "ui/ContainerSnap.h"

#include "engine/core/Engine.h"

namespace ui {

void ContainerSnap::Awake() {
  engine().screen().AddResizeHandler(*this, [this] {
    if (mStarted && runOnlyOnce && gameObject().activeInHierarchy()) Run();
  });
}

void ContainerSnap::OnDestroy() { engine().screen().RemoveResizeHandlers(*this); }

void ContainerSnap::Start() {
  Run();
  mStarted = true;
}

void ContainerSnap::Update() {
  if (mStarted) Run();
}

void ContainerSnap::Run() {
  mRoot = uikit::UIRoot::FindRoot(gameObject());
  if (engine::GameObject* box = container.get()) Snap(*box);
  if (runOnlyOnce) setEnabled(false);
}

}  // namespace ui
