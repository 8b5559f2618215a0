#pragma once

namespace engine {
class ComponentRegistry;
}

namespace services {

// Registers the service components (and CommonUserData with its fields) by type name.
void RegisterServiceComponents(engine::ComponentRegistry& registry);

}  // namespace services
