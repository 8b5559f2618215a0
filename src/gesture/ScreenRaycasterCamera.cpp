/*
 * On start, hands the camera of its own object to the shared ray tester; without a camera it logs
 * a warning and adds nothing.
 */
#include "gesture/ScreenRaycasterCamera.h"

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "gesture/ScreenRaycaster.h"

namespace gesture {

void ScreenRaycasterCamera::Start() {
  auto* camera = gameObject().GetComponent<engine::Camera>();
  if (camera == nullptr) {
    engine::Log::Warning("ScreenRaycasterCamera on " + gameObject().name() + " has no camera");
    return;
  }
  ScreenRaycaster::Shared(engine()).AddCamera(*camera);
}

}  // namespace gesture
