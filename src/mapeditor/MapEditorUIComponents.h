#pragma once

namespace engine {
class ComponentRegistry;
}

namespace mapeditor {

// The panel's components with their configured fields: MapEditorUI, its cells and the gesture
// routing (links to objects are paths below the component, see SceneLinks).
void RegisterMapEditorUIComponents(engine::ComponentRegistry& registry);

}  // namespace mapeditor
