/*
 * Creates a child object named TEXT just in front of the art background when the component starts.
 */
#include "mapeditor/MapEditorStones.h"

#include "engine/scene/GameObject.h"

namespace mapeditor {

void MapEditorStones::Start() {
  // Without a background, the default position is shifted instead.
  engine::Vector3 place;
  if (engine::GameObject* background = m_GoArtBackground.get())
    place = background->transform().localPosition();
  place.z -= 1;  // one unit nearer the camera
  auto text = engine::GameObject::Create(engine(), "TEXT", &gameObject());
  text->transform().setLocalPosition(place);
  m_GoText = engine::Ref<engine::GameObject>(text.get());
}

}  // namespace mapeditor
