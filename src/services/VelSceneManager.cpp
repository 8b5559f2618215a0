#include "services/VelSceneManager.h"

#include "engine/core/Engine.h"
#include "engine/scene/ComponentSingleton.h"

namespace services {

VelSceneManager& VelSceneManager::GetInstance(engine::Engine& engine) {
  return engine::ComponentSingleton<VelSceneManager>::Get(engine);
}

void VelSceneManager::LoadScene(const std::string& sceneName, Callback callback) {
  m_callback = std::move(callback);
  engine().scenes().LoadScene(sceneName);
}

void VelSceneManager::OnEnable() {
  handler_ = engine().scenes().AddLoadedHandler(
      [this](const std::string& sceneName) { OnSceneLoaded(sceneName); });
}

void VelSceneManager::OnDisable() {
  engine().scenes().RemoveLoadedHandler(handler_);
  handler_ = 0;
}

void VelSceneManager::OnSceneLoaded(const std::string& sceneName) {
  // Kept after the call: every later load is reported too, until LoadScene replaces it.
  if (m_callback) {
    const Callback callback = m_callback;  // the callback may replace itself
    callback(sceneName);
  }
}

}  // namespace services
