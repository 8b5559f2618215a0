#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

class Engine;
class GameObject;

// The active scene plus the scene of objects that survive scene loads. Scenes come from
// registered builders or from JSON scene documents "Scenes/<name>.scene.json" in the built-in
// resource folder. A load requested during a frame happens at the end of that frame.
class SceneManager {
 public:
  using Builder = std::function<void(Engine&)>;
  using LoadedHandler = std::function<void(const std::string& sceneName)>;

  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void RegisterBuilder(const std::string& name, Builder builder);
  void LoadScene(const std::string& name) { pending_ = name; }
  // Loads at once; false (and an error logged) if the scene is unknown.
  bool LoadSceneNow(const std::string& name);
  void ApplyPendingLoad();

  Scene& activeScene() { return *active_; }
  Scene& survivingScene() { return *surviving_; }
  // Moves the root of `object` into the surviving scene.
  void DontDestroyOnLoad(GameObject& object);

  int AddLoadedHandler(LoadedHandler handler);
  void RemoveLoadedHandler(int id);

  // Active objects by name ("a/b/c" walks children from a root); searches both scenes.
  GameObject* Find(std::string_view path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  void ForEachRoot(const std::function<void(GameObject&)>& fn) const;

  void AddRoot(Scene& scene, std::shared_ptr<GameObject> object);
  std::shared_ptr<GameObject> RemoveRoot(GameObject& object);
  void DestroyAll();

 private:
  bool Build(const std::string& name);

  Engine& engine_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> surviving_;
  std::map<std::string, Builder> builders_;
  std::optional<std::string> pending_;
  std::vector<std::pair<int, LoadedHandler>> loadedHandlers_;
  int nextHandlerId_ = 1;
};

}  // namespace engine
