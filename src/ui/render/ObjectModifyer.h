#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {
class Texture2D;
}

namespace ui {

// Runs material and sorting-order changes on its object now, when it starts or in the next
// frame. Job type 0 swaps the skeletal-animation material for one of the named shader (msg),
// type 1 sets the renderer's sorting order to msg read as an integer.
class ObjectModifyer : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ObjectModifyer";

  static constexpr int DEF_TRIGGER_START = 0;
  static constexpr int DEF_TRIGGER_UPDATE = 1;
  static constexpr int DEF_TRIGGER_COUNT = 2;

  struct MsgHandle {
    int _Type = 0;
    std::string _Msg;
  };

  // ctrl < 0: at once; 0: when the component starts; 1: in the next frame; others: dropped.
  void SetCommand(int ctrl, int type, const std::string& msg);
  std::size_t pending(int queue) const { return m_Queue[queue].size(); }

  // Swaps the skeletal-animation material of the object for the cached material of the shader
  // and its main texture; nothing without a skeleton renderer and a mesh renderer, a main
  // texture or such a shader.
  static void SetSkeletonMaterial(engine::GameObject& object, const std::string& shaderName);
  // The material of the shader cached under shaderName + txtName, made when absent; null when
  // there is no such shader.
  static std::shared_ptr<engine::Material> GetMaterial(engine::Engine& engine,
                                                       const std::string& shaderName,
                                                       const std::string& txtName);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Run(const MsgHandle& job);

  std::deque<MsgHandle> m_Queue[DEF_TRIGGER_COUNT];
};

}  // namespace ui
