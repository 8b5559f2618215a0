#include "ui/ContainerSnap.h"

namespace ui {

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
