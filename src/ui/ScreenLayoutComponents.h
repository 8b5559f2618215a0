#pragma once

namespace engine {
class ComponentRegistry;
}

namespace ui {

// Registers the automatic layouts, simple grids and screen adjusters with their fields.
void RegisterScreenLayoutComponents(engine::ComponentRegistry& registry);

}  // namespace ui
