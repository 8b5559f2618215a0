/*
 * Spreads marks along a line from a left offset to the right edge of the camera's view, working
 * the place out again on each update so that it follows changes of the view.
 */
#include "ui/PimMark.h"

#include "engine/scene/GameObject.h"
#include "uikit/UICamera.h"

namespace ui {

void PimMark::Place() {
  if (!host || maxIndex == 0) return;  // no place along a bar of no marks
  if (!uiCamera) uiCamera = uikit::UICamera::FindCameraForLayer(engine(), gameObject().layer());
  const engine::Camera* camera = uiCamera.get();
  if (camera == nullptr) return;
  const engine::Rect pixels = camera->pixelRect();
  engine::Vector3 edge = camera->ScreenToWorldPoint({pixels.x + pixels.width, 0, 0});
  // The result is stored as a local position, so the edge must be in the parent's space; without a
  // parent, local and world space are the same.
  if (const engine::Transform* parent = transform().parent())
    edge = parent->InverseTransformPoint(edge);
  const float from = static_cast<float>(offset);
  engine::Vector3 p = transform().localPosition();
  // With the edge at 1000, an offset of 100 and index 1 of 4 this gives 900 * 1 / 4 + 100 = 325.
  p.x = (edge.x - from) * static_cast<float>(index) / static_cast<float>(maxIndex) + from;
  transform().setLocalPosition(p);
}

}  // namespace ui
