/*
 * Sets up the platform services in a fixed order: component types first, then the phone's driver,
 * the analytics receiver and Facebook.
 */
#include "platform/PlatformServices.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "platform/BuglyInterface.h"
#include "platform/FBManager.h"
#include "platform/GoogleManager.h"
#include "platform/IronManager.h"
#include "platform/PhoneDriver.h"
#include "platform/PlatformAnalytics.h"
#include "platform/SystemAndHost.h"
#include "platform/TGSDKInterface.h"

namespace platform {

void InstallPlatformServices(engine::Engine& engine) {
  engine::ComponentRegistry& registry = engine.registry();
  // The types are registered before PhoneDriver::Phone makes the first component.
  registry.Register<PhoneDriver>();
  registry.Register<IronManager>();
  registry.Register<RewardedVideoAgent>();
  registry.Register<InterstitialAgent>();
  registry.Register<OfferwallAgent>();
  registry.Register<GoogleManager>();
  registry.Register<SystemAndHost>();
  registry.Register<BuglyInterface>();
  registry.Register<TGSDKInterface>().Field("sceneid", &TGSDKInterface::sceneid);
  // Called for its side effect, the returned phone being ignored: the driver exists from now on,
  // so frames step the phone before any other service asks for it.
  PhoneDriver::Phone(engine);
  host::AnalyticsEvents::Install(std::make_shared<PlatformAnalytics>());
  // Initialised now, so the SDK is ready by the time the account login reports to it.
  FBManager::Instance();
}

}  // namespace platform
