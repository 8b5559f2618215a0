#pragma once

namespace engine {
class ComponentRegistry;
}

namespace ui {

// Registers the tween, layout and effect components with their configurable fields.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace ui
