#include "ui/CommonWalk.h"

#include "engine/core/Engine.h"
#include "engine/scene/Transform.h"

namespace ui {
namespace {

using engine::KeyCode;

// -1, 0 or 1 from a pair of key sets, as the standard input axes read the keyboard.
float WalkAxis(const engine::Input& in, KeyCode minus, KeyCode minusAlt, KeyCode plus,
               KeyCode plusAlt) {
  const bool down = in.GetKey(minus) || in.GetKey(minusAlt);
  const bool up = in.GetKey(plus) || in.GetKey(plusAlt);
  return static_cast<float>(up) - static_cast<float>(down);
}

// Mouse movement to axis units, as the standard mouse axis scales pixels.
constexpr float kMouseAxisPerPixel = 0.1f;

}  // namespace

void CommonWalk::Update() {
  const engine::Input& in = engine().input();
  const float h = WalkAxis(in, KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
  const float v = WalkAxis(in, KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
  engine::Transform& t = transform();
  if (h != 0 || v != 0) t.Translate(t.TransformDirection({-(h * speed), 0, -(v * speed)}));
  const engine::Vector2 mouse = in.mousePosition();
  const float mouseX = lastMouse_ ? (mouse.x - lastMouse_->x) * kMouseAxisPerPixel : 0;
  lastMouse_ = mouse;
  if (in.GetMouseButton(0) && mouseX != 0) t.Rotate({0, mouseX * sensitivityX, 0});
}

}  // namespace ui
