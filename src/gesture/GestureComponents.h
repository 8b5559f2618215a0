#pragma once

namespace engine {
class ComponentRegistry;
}

namespace gesture {

// The detectors and recognisers with their settings, for templates.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace gesture
