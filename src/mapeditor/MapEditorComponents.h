#pragma once

namespace engine {
class ComponentRegistry;
}

namespace mapeditor {

// Registers the editor's components by type name, with the fields scenes may configure.
void RegisterMapEditorComponents(engine::ComponentRegistry& registry);

}  // namespace mapeditor
