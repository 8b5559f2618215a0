/*
 * Gathers the sums and the maxima of the visible child widgets' sizes in one pass, then writes one
 * sum and one maximum to the object's own widget, as drection selects.
 */
#include "ui/UIContentSize.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "ui/UIAutoLayout.h"

namespace ui {

void UIContentSize::Fit() {
  // A reference that was found is kept, so the lookup is repeated only while there is none.
  if (!selfWidget) selfWidget = gameObject().GetComponent<uikit::UIWidget>();
  if (!autoLayout) autoLayout = gameObject().GetComponent<UIAutoLayout>();
  uikit::UIWidget* self = selfWidget.get();
  if (self == nullptr) return;
  const UIAutoLayout* layout = autoLayout.get();
  // The padding is cut to whole units before it is multiplied: 7.9 with three children gives 14,
  // not 15.
  int gap = layout != nullptr ? static_cast<int>(layout->padding) : 0;
  int sumW = 0;
  int sumH = 0;
  int maxW = 0;
  int maxH = 0;
  const engine::Transform& t = transform();
  const int children = t.childCount();
  for (int c = 0; c < children; ++c) {
    const auto* w = t.GetChild(c)->gameObject().GetComponent<uikit::UIWidget>();
    if (w == nullptr || !w->isVisible()) continue;
    sumW += w->width;
    sumH += w->height;
    maxW = std::max(maxW, w->width);
    maxH = std::max(maxH, w->height);
  }
  // Gaps between every two children, hidden ones included; none without children.
  gap *= std::max(children - 1, 0);
  if (drection == Drection::Horizontal) {
    self->width = sumW + gap;
    self->height = maxH;
  } else {
    self->height = sumH + gap;
    self->width = maxW;
  }
}

}  // namespace ui
