/*
 * Passes the presses and drags of its object on to a scroll view. Find takes the nearest one,
 * starting at the object itself, and keeps it in scrollView, searching again when that is empty.
 */
#include "uikit/UIDragScrollView.h"

#include "engine/scene/GameObject.h"
#include "uikit/UIScrollView.h"

namespace uikit {

UIScrollView* UIDragScrollView::Find() {
  if (!scrollView) {
    for (engine::GameObject* go = &gameObject(); go != nullptr; go = go->parent()) {
      if (auto* sv = go->GetComponent<UIScrollView>()) {
        scrollView = engine::Ref<UIScrollView>(sv);
        break;
      }
    }
  }
  return scrollView.get();
}

void UIDragScrollView::OnPress(bool pressed) {
  if (UIScrollView* sv = Find()) sv->Press(pressed);
}

void UIDragScrollView::OnDrag(engine::Vector2 /*delta*/) {
  if (UIScrollView* sv = Find()) sv->Drag();
}

}  // namespace uikit
