/*
 * Adds the editor's component types to the registry it is given, then hands the same registry on
 * for the UI components.
 */
#include "mapeditor/MapEditorComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "mapeditor/MapEditor.h"
#include "mapeditor/MapEditorBlock.h"
#include "mapeditor/MapEditorDataManger.h"
#include "mapeditor/MapEditorPlant.h"
#include "mapeditor/MapEditorSaveStage.h"
#include "mapeditor/MapEditorStones.h"
#include "mapeditor/MapEditorUIComponents.h"
#include "mapeditor/MapGestureListener.h"

namespace mapeditor {

void RegisterMapEditorComponents(engine::ComponentRegistry& registry) {
  registry.Register<MapEditorDataManger>();
  // The strings are the names scene data uses, so a member can be renamed freely behind its
  // string, while changing a string cuts off the scenes that set it.
  registry.Register<MapEditor>()
      .Field("IsNewEditor", &MapEditor::IsNewEditor)
      .Field("IsMapStoneMode", &MapEditor::IsMapStoneMode)
      .Field("cameraZoomFactor", &MapEditor::cameraZoomFactor)
      .Field("mapSize", &MapEditor::mapSize);
  registry.Register<MapEditorBlock>();
  registry.Register<MapEditorPlant>();
  registry.Register<MapEditorSaveStage>();
  registry.Register<MapEditorStones>();
  registry.Register<MapGestureListener>();
  RegisterMapEditorUIComponents(registry);
}

}  // namespace mapeditor
