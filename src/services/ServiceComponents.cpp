#include "services/ServiceComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "services/CommonUserData.h"
#include "services/OrnHttpRequest.h"
#include "services/VelGizmosManager.h"
#include "services/VelSceneManager.h"

namespace services {

void RegisterServiceComponents(engine::ComponentRegistry& registry) {
  registry.Register<VelSceneManager>();
  registry.Register<OrnHttpRequest>();
  registry.Register<VelGizmosManager>();
  registry.Register<CommonUserData>()
      .Field("strValue", &CommonUserData::strValue)
      .Field("intValue", &CommonUserData::intValue)
      .Field("floatValue", &CommonUserData::floatValue)
      .Field("offsetX", &CommonUserData::offsetX)
      .Field("offsetY", &CommonUserData::offsetY);
}

}  // namespace services
