#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace mapeditor {

// The art view of the stone mode: the art background the editor hands it and a text layer
// just in front of that background.
class MapEditorStones : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "MapEditorStones";

  engine::Ref<engine::GameObject> m_GoArtBackground;
  engine::Ref<engine::GameObject> m_GoText;

 protected:
  void Start() override;
};

}  // namespace mapeditor
