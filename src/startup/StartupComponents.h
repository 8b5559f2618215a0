#pragma once

namespace engine {
class ComponentRegistry;
}

namespace startup {

// Registers Default, UpdateGameResources and UILogin with their configurable fields.
void RegisterStartupComponents(engine::ComponentRegistry& registry);

}  // namespace startup
