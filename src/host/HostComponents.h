#pragma once

namespace engine {
class ComponentRegistry;
}

namespace host {

// Registers the host's components (and the UI root marker) by type name.
void RegisterHostComponents(engine::ComponentRegistry& registry);

}  // namespace host
