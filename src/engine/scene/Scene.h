#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name and the root objects it owns.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

 private:
  friend class SceneManager;
  friend class GameObject;
  friend class Transform;

  std::string name_;
  std::vector<std::shared_ptr<GameObject>> roots_;
};

}  // namespace engine
