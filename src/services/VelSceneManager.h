#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace services {

// Switches scenes by name and reports every loaded scene to the callback of the last LoadScene.
// A component singleton on the object "VelSceneManager", kept across scene loads.
class VelSceneManager : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "VelSceneManager";
  using Callback = std::function<void(const std::string& sceneName)>;

  static VelSceneManager& GetInstance(engine::Engine& engine);

  // Keeps `callback` (replacing the one before; an empty one is allowed) and asks the engine to
  // load `sceneName` in place of the current scenes at the end of the frame.
  void LoadScene(const std::string& sceneName, Callback callback);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSceneLoaded(const std::string& sceneName);

  Callback m_callback;
  int handler_ = 0;
};

}  // namespace services
