#pragma once

namespace engine {
class ComponentRegistry;
}

namespace uikit {

// Every component type of the UI toolkit with its configurable fields. Enumerations are
// configured by number; links to other objects of the tree (a toggle's check mark, a bar's
// foreground, an input's label) by a path of names below the component's object.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace uikit
