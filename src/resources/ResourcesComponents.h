#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace resources {

// The components of the update phase's templates: UIMessageBox, UIResourcesUpdate, TextureReload.
void RegisterResourcesComponents(engine::ComponentRegistry& registry);

}  // namespace resources
