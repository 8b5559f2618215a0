#pragma once

namespace engine {
class ComponentRegistry;
}

namespace ui {

// Registers the motion components (movers, keyframe effects, shakes, development aids) with
// their configurable fields.
void RegisterMotionComponents(engine::ComponentRegistry& registry);

}  // namespace ui
