/*
 * Turns each frame's input into calls on the MapEditor of the same object, and does nothing
 * without one. The camera is served first and under every brush; after it come the Plus shortcut
 * and the typing of hit points, which depend on the current brush. The typed text lives in the
 * MapEditor, so it carries over from frame to frame.
 */
#include "mapeditor/MapEditorInput.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "mapeditor/HitPointTyping.h"
#include "mapeditor/MapCameraControl.h"
#include "mapeditor/MapEditor.h"
#include "mapeditor/MapEditorPanel.h"
#include "mapeditor/NumberText.h"
#include "uikit/UICamera.h"
#include "uikit/UIInput.h"

namespace mapeditor {

namespace {

// Whether a text input of the panel takes the keys now.
bool Typing(engine::Engine& engine) {
  engine::GameObject* selected = uikit::UICamera::selectedObject(engine);
  const auto* field = selected != nullptr ? selected->GetComponent<uikit::UIInput>() : nullptr;
  return field != nullptr && field->isSelected();
}

}  // namespace

void MapEditorInput::Update() {
  MapEditor* map = gameObject().GetComponent<MapEditor>();
  if (map == nullptr) return;
  const engine::Input& input = engine().input();
  // Letters and digits typed into the panel move no camera and type no hit points.
  const bool typing = Typing(engine());
  // The map's own camera goes first, and the engine's main camera stands in when it has none.
  engine::Camera* camera = map->mainCamera.get();
  if (camera == nullptr) camera = engine::Camera::main(engine());
  if (camera != nullptr) {
    MapCameraControl::Update(input, *camera, map->cameraZoomFactor, !map->IsNewEditor && !typing,
                             static_cast<float>(engine().screen().height()), map->m_PosMouse,
                             map->m_PosCamera);
  }
  // This shortcut does not test typing, so it also works while a text input of the panel is
  // selected.
  if (map->brushType == BrushType::Plus && input.GetKey(engine::KeyCode::RightControl) &&
      input.GetKeyDown(engine::KeyCode::Return)) {
    map->savePlusEvent();
  }
  if (map->brushType != BrushType::HP || typing) return;
  const HitPointTyping::Result typed = HitPointTyping::Read(input, map->keypadInputString);
  if (typed.changed) {
    if (MapEditorPanel* panel = map->panel(); panel != nullptr && map->IsNewEditor)
      panel->ShowHPInput(map->keypadInputString);
    // The change is applied before the end of the entry is handled, because ending it drops the
    // selected block that the hit points are meant for.
    map->BrushBlockHP(NumberText::IntOrZero(map->keypadInputString));
  }
  if (typed.ended) {
    map->currentSeletedBlock = {};
    map->SetObjBlockFrame(false, nullptr);
  }
}

}  // namespace mapeditor
