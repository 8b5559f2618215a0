/*
 * Remembers hover and press separately, so releasing the button over the sprite returns it to the
 * hover colour, not the normal one.
 */
#include "data/tools/ToolButton.h"

#include "engine/scene/GameObject.h"
#include "uikit/UISprite.h"

namespace data {

void ToolButton::OnHover(bool over) {
  over_ = over;
  Tint();
}

void ToolButton::OnPress(bool down) {
  down_ = down;
  Tint();
}

void ToolButton::Tint() {
  if (auto* sprite = gameObject().GetComponent<uikit::UISprite>()) {
    sprite->color = down_ ? pressed : over_ ? hover : normal;
  }
}

}  // namespace data
