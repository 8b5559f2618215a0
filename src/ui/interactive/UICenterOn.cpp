/*
 * Puts a widget's centre on a point by shifting the object's position according to the widget's
 * pivot.
 */
#include "ui/interactive/UICenterOn.h"

#include "engine/scene/GameObject.h"
#include "uikit/UIWidget.h"

namespace ui {

void UICenterOn::Update() {
  if (!target) target = engine::Ref<uikit::UIWidget>(gameObject().GetComponent<uikit::UIWidget>());
  uikit::UIWidget* widget = target.get();
  if (widget == nullptr) return;
  using Pivot = uikit::UIWidget::Pivot;
  const Pivot pivot = widget->pivot;
  engine::Vector3 p = transform().localPosition();
  if (handleX) {
    // Whole-number half: a width of 101 shifts by 50, so a left pivot centred on 0 ends at x -50.
    // Pivots in the middle column need no shift.
    const int half = widget->width / 2;
    p.x = CenterOn.x;
    if (pivot == Pivot::TopLeft || pivot == Pivot::Left || pivot == Pivot::BottomLeft) p.x -= half;
    if (pivot == Pivot::TopRight || pivot == Pivot::Right || pivot == Pivot::BottomRight) p.x += half;
  }
  if (handleY) {
    const int half = widget->height / 2;
    p.y = CenterOn.y;
    // y grows upwards: a widget hanging from its top edge sits half its height above the point.
    if (pivot == Pivot::TopLeft || pivot == Pivot::Top || pivot == Pivot::TopRight) p.y += half;
    if (pivot == Pivot::BottomLeft || pivot == Pivot::Bottom || pivot == Pivot::BottomRight)
      p.y -= half;
  }
  // An axis that isn't handled keeps its value, because p began as the current position. The
  // comparison avoids writing to the transform once the widget has settled.
  if (p != transform().localPosition()) transform().setLocalPosition(p);
}

}  // namespace ui
