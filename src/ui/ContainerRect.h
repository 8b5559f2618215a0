#pragma once

#include <optional>

#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
class Screen;
class Transform;
}  // namespace engine

namespace uikit {
class UIRoot;
}

namespace ui {

// The rectangle a container offers the anchors and snaps, and the space it is in (null: world):
// its widget's corners in its parent's space; else its panel's clip region, or without clipping
// the screen scaled to the UI root's height (half the pixels without a root), in its own space;
// else the bounds of the widgets below it in its parent's space.
struct ContainerRect {
  engine::Vector2 min;
  engine::Vector2 max;
  const engine::Transform* space = nullptr;

  static ContainerRect Of(engine::GameObject& container, const uikit::UIRoot* root,
                          const engine::Screen& screen);
};

}  // namespace ui
