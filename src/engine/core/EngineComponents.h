#pragma once

namespace engine {

class ComponentRegistry;

// The engine's own component types with their configurable fields; every engine registers them.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
