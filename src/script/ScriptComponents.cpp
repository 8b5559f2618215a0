/*
 * Enters three component types in the registry; HUDFPS also exposes its measuring interval as a
 * field, under the name "updateInterval".
 */
#include "script/ScriptComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "script/HUDFPS.h"
#include "script/VelThreadManager.h"
#include "script/VelTimerManager.h"

namespace script {

void RegisterScriptComponents(engine::ComponentRegistry& registry) {
  registry.Register<VelTimerManager>();
  registry.Register<VelThreadManager>();
  registry.Register<HUDFPS>().Field("updateInterval", &HUDFPS::updateInterval);
}

}  // namespace script
