/*
 * Finds the UI objects under a pointer by casting a ray from the camera through the pointer's
 * position and appending a result for each collider hit. The sorting order comes from the depths
 * of the widget and its panel. The mask set in Start limits hits to the component's own layer, and
 * without a camera no results are added.
 */
#include "script/routing/GUIEventRaycaster.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "uikit/UIPanel.h"
#include "uikit/UIWidget.h"

namespace script {

// Layer 5, for example, gives the mask 1 << 5 = 32. Until this runs the mask is 0 and selects no
// layer.
void GUIEventRaycaster::Start() {
  finalEventMask = 1u << gameObject().layer();
}

engine::Camera* GUIEventRaycaster::eventCamera() {
  // An assigned camera wins; an empty reference falls back to the object's own camera, which may
  // be null.
  if (engine::Camera* c = uiCamera.get()) return c;
  return gameObject().GetComponent<engine::Camera>();
}

void GUIEventRaycaster::Raycast(const engine::PointerEventData& data,
                                std::vector<engine::RaycastResult>& results) {
  engine::Camera* cam = eventCamera();
  if (cam == nullptr) return;
  const engine::Ray ray = cam->ScreenPointToRay({data.position.x, data.position.y, 0});
  // The length of the clip range: planes at -10 and 10 give a ray of 20.
  const float distance = cam->farClipPlane - cam->nearClipPlane;
  for (const engine::RaycastHit& hit :
       engine().physics().RaycastAll(ray, distance, finalEventMask, true)) {
    engine::GameObject& go = hit.collider->gameObject();
    int order = 0;
    if (const auto* w = go.GetComponent<uikit::UIWidget>()) {
      const uikit::UIPanel* panel = w->panel();
      // The panel outweighs the widget: widget depth 5 in a panel of depth 2 gives 2005, above
      // depth 900 in a panel of depth 1 with 1900. This holds while widget depths differ by less
      // than 1000.
      order = w->depth + 1000 * (panel != nullptr ? panel->depth : 0);
      if (panel != nullptr && panel->clipping == uikit::UIPanel::Clipping::SoftClip) {
        const auto corners = panel->worldCorners();
        const engine::Vector3& p = hit.point;
        // Corners 0 and 2 serve as the lower and upper bounds in world x and y. A point outside
        // loses its order but still becomes a result.
        if (p.x < corners[0].x || p.x > corners[2].x || p.y < corners[0].y || p.y > corners[2].y)
          order = 0;
      }
    }
    engine::RaycastResult r;
    r.gameObject = &go;
    r.module = this;
    r.distance = hit.distance;
    // Counted over the whole shared list, so entries already there from other raycasters keep the
    // indices distinct.
    r.index = static_cast<int>(results.size());
    r.sortingOrder = order;
    r.worldPosition = hit.point;
    r.worldNormal = hit.normal;
    r.screenPosition = data.position;
    results.push_back(r);
  }
}

}  // namespace script
