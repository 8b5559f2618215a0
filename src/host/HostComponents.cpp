/*
 * Adds the host's own component types to the caller's registry, then lets the UI kit and gesture
 * modules add theirs to the same one.
 */
#include "host/HostComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "gesture/GestureComponents.h"
#include "host/EntryPoint.h"
#include "host/MainGame.h"
#include "host/ObjectDontDestroy.h"
#include "uikit/UIKitComponents.h"

namespace host {

void RegisterHostComponents(engine::ComponentRegistry& registry) {
  registry.Register<EntryPoint>();
  registry.Register<MainGame>();
  registry.Register<ObjectDontDestroy>();
  uikit::RegisterComponents(registry);
  gesture::RegisterComponents(registry);
}

}  // namespace host
