#pragma once

namespace engine {
class ComponentRegistry;
}

namespace data {

// Registers the tool panel components by name, for the tool scenes.
void RegisterDataToolComponents(engine::ComponentRegistry& registry);

}  // namespace data
