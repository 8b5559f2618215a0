#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"
#include "uikit/UIEventReceiver.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace uikit {

// The UI event system, on an object with a camera. It finds the widget under each touch (and
// under the mouse when there are no touches) through the enabled UI cameras, highest camera
// depth first, and notifies that object's UIEventReceiver components. Per touch and frame:
//   press:     OnPress(true) to the object under the touch, which becomes the pressed and the
//              selected object (OnSelect(false) to the one selected before, OnSelect(true) to it);
//   held:      once the touch has moved more than the drag threshold from where it went down,
//              OnDragStart, then OnDrag with each frame's movement (the first one carries the whole
//              movement so far); resting `longPressDuration` seconds without a drag: OnLongPress;
//   release:   OnPress(false), OnDragEnd if a drag started, then OnClick if the touch is released
//              over the pressed object, moved no more than the click threshold and was not long
//              pressed; OnDoubleClick after it when the same object was clicked less than
//              `kDoubleClickSeconds` before.
// With the mouse, the object under the pointer while no button is held also gets OnHover. Only
// the UI camera of the highest depth processes input; all of them are searched.
class UICamera : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "UICamera";
  static constexpr double kDoubleClickSeconds = 0.35;

  struct Touch {
    int id = -1;  // the finger id, -1 for the mouse
    engine::Vector2 pos;
    engine::Vector2 lastPos;
    engine::Vector2 delta;                    // this frame's movement
    engine::Vector2 totalDelta;               // movement since the press
    engine::Ref<engine::GameObject> current;  // under the touch this frame
    engine::Ref<engine::GameObject> pressed;
    engine::Ref<engine::GameObject> dragged;
    double pressTime = 0;
    bool dragStarted = false;
    bool clickable = false;
    bool longPressed = false;
  };

  // Layers whose objects take events, further limited by the camera's culling mask.
  std::uint32_t eventReceiverMask = 0xFFFFFFFFu;
  bool useMouse = true;
  bool useTouch = true;
  float mouseDragThreshold = 4;
  float mouseClickThreshold = 10;
  float touchDragThreshold = 40;
  float touchClickThreshold = 40;
  float longPressDuration = 0.5f;

  engine::Camera* cachedCamera() const;

  // The widget hit along the camera's ray through the screen point: of all hits within the
  // distance on the mask (triggers included), those on a visible widget whose hit check accepts
  // the point and whose panel shows it, or on an object without a widget whose nearest rectangle
  // is not faded out; of these the greatest raycast depth wins, ties keep the earlier hit.
  static std::optional<engine::RaycastHit> RaycastWidgets(const engine::Camera& camera,
                                                          engine::Vector2 screenPoint,
                                                          float distance, std::uint32_t mask);
  // The first widget hit through the enabled UI cameras whose view holds the point.
  static std::optional<engine::RaycastHit> Raycast(engine::Engine& engine,
                                                   engine::Vector2 screenPoint);
  // Enabled UI cameras, highest camera depth first.
  static std::vector<UICamera*> list(engine::Engine& engine);
  // The first UI camera, else the first camera, that draws the layer.
  static engine::Camera* FindCameraForLayer(engine::Engine& engine, int layer);

  static engine::GameObject* selectedObject(engine::Engine& engine);
  static void SetSelectedObject(engine::Engine& engine, engine::GameObject* object);
  static engine::GameObject* hoveredObject(engine::Engine& engine);
  // While a notification is delivered: the touch and the UI camera that caused it.
  static const Touch* currentTouch() { return currentTouch_; }
  static UICamera* currentCamera() { return currentCamera_; }
  // Calls fn on every enabled UIEventReceiver of the object.
  static void Notify(engine::GameObject* object, const std::function<void(UIEventReceiver&)>& fn);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ProcessTouch(Touch& touch, bool pressed, bool released, bool isMouse);
  void ProcessHover(engine::Vector2 position);

  static inline const Touch* currentTouch_ = nullptr;
  static inline UICamera* currentCamera_ = nullptr;
  std::optional<engine::Vector2> hoverPosition_;  // where the last hover test ran
};

}  // namespace uikit
