#pragma once

#include <memory>

namespace engine {
class GameObject;
}

namespace mapeditor {

// Gets the taps and drags of the colliders whose MapGestureListener points at it.
class MapGestureReceiver {
 public:
  virtual ~MapGestureReceiver() = default;
  virtual void onClick(engine::GameObject& /*sender*/) {}
  virtual void onDraging(engine::GameObject& /*sender*/, engine::GameObject& /*target*/) {}

  // Expires with the receiver, so that links to it never outlive it.
  std::weak_ptr<const void> lifetime() const { return alive_; }

 private:
  std::shared_ptr<const void> alive_ = std::make_shared<int>(0);
};

}  // namespace mapeditor
