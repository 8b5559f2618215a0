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

namespace mapeditor {

void MapEditorInput::Update() {
  MapEditor* map = gameObject().GetComponent<MapEditor>();
  if (map == nullptr) return;
  const engine::Input& input = engine().input();
  engine::Camera* camera = map->mainCamera.get();
  if (camera == nullptr) camera = engine::Camera::main(engine());
  if (camera != nullptr) {
    MapCameraControl::Update(input, *camera, map->cameraZoomFactor, !map->IsNewEditor,
                             static_cast<float>(engine().screen().height()), map->m_PosMouse,
                             map->m_PosCamera);
  }
  if (map->brushType == BrushType::Plus && input.GetKey(engine::KeyCode::RightControl) &&
      input.GetKeyDown(engine::KeyCode::Return)) {
    map->savePlusEvent();
  }
  if (map->brushType != BrushType::HP) return;
  const HitPointTyping::Result typed = HitPointTyping::Read(input, map->keypadInputString);
  if (typed.changed) {
    if (MapEditorPanel* panel = map->panel(); panel != nullptr && map->IsNewEditor)
      panel->ShowHPInput(map->keypadInputString);
    map->BrushBlockHP(NumberText::IntOrZero(map->keypadInputString));
  }
  if (typed.ended) {
    map->currentSeletedBlock = {};
    map->SetObjBlockFrame(false, nullptr);
  }
}

}  // namespace mapeditor
