#pragma once

namespace engine {

class ComponentRegistry;

// Registers the render-data components (LineRenderer, Animation) by type name, with the fields
// templates may configure.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
