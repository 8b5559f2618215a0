/*
 * Makes the service components known to the registry, so that they can be created by type name and
 * have their settings filled in. Types registered without fields expose no settings here.
 */
#include "services/ServiceComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "services/CommonUserData.h"
#include "services/HttpManager.h"
#include "services/OrnHttpRequest.h"
#include "services/VelGizmosManager.h"
#include "services/VelSceneManager.h"
#include "services/VelSoundManager.h"

namespace services {

void RegisterServiceComponents(engine::ComponentRegistry& registry) {
  registry.Register<VelSceneManager>();
  registry.Register<OrnHttpRequest>();
  // Each key is a literal tied to a member pointer, so renaming a member leaves the key as it was,
  // while changing a key breaks the data that uses it. A new setting needs its own entry here.
  registry.Register<HttpManager>()
      .Field("SDK_URL", &HttpManager::SDK_URL)
      .Field("SDK_Channel", &HttpManager::SDK_Channel)
      .Field("SDK_Secret", &HttpManager::SDK_Secret)
      .Field("UC_URL", &HttpManager::UC_URL)
      .Field("UC_Channel", &HttpManager::UC_Channel)
      .Field("UC_Secret", &HttpManager::UC_Secret)
      .Field("Test_UC_URL", &HttpManager::Test_UC_URL)
      .Field("Test_UC_Channel", &HttpManager::Test_UC_Channel)
      .Field("Test_UC_Secret", &HttpManager::Test_UC_Secret);
  registry.Register<VelGizmosManager>();
  registry.Register<VelSoundManager>();
  registry.Register<CommonUserData>()
      .Field("strValue", &CommonUserData::strValue)
      .Field("intValue", &CommonUserData::intValue)
      .Field("floatValue", &CommonUserData::floatValue)
      .Field("offsetX", &CommonUserData::offsetX)
      .Field("offsetY", &CommonUserData::offsetY);
}

}  // namespace services
