#pragma once

namespace engine {
class ComponentRegistry;
}

namespace script {

// The UI and input routing components with their settings, for templates.
void RegisterUIEventComponents(engine::ComponentRegistry& registry);

}  // namespace script
