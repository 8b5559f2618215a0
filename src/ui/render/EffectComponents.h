#pragma once

namespace engine {
class ComponentRegistry;
}

namespace ui {

// Registers the render view and effect components.
void RegisterEffectComponents(engine::ComponentRegistry& registry);

}  // namespace ui
