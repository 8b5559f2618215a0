#pragma once

namespace engine {
class ComponentRegistry;
}

namespace ui {

// The interactive and timed widgets: drop-down button, press animation, centring, auto-scroll,
// state mirror, delayed notifier, self-ending objects, typewriters and the no-bounds marker.
void RegisterInteractiveComponents(engine::ComponentRegistry& registry);

}  // namespace ui
