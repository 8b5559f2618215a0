#include "host/HostComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "host/EntryPoint.h"
#include "host/MainGame.h"
#include "host/ObjectDontDestroy.h"
#include "uikit/UIRoot.h"

namespace host {

void RegisterHostComponents(engine::ComponentRegistry& registry) {
  registry.Register<EntryPoint>();
  registry.Register<MainGame>();
  registry.Register<ObjectDontDestroy>();
  registry.Register<uikit::UIRoot>().Field("activeHeight", &uikit::UIRoot::activeHeight);
}

}  // namespace host
