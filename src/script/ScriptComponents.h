#pragma once

namespace engine {
class ComponentRegistry;
}

namespace script {

// Registers the script services' component types (timers, background writes, frame-rate
// overlay) by name.
void RegisterScriptComponents(engine::ComponentRegistry& registry);

}  // namespace script
