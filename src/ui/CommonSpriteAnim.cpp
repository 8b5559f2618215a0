/*
 * Cuts the atlas's first entry out of its texture once, at start; if anything needed is missing,
 * the renderer keeps the sprite it had.
 */
#include "ui/CommonSpriteAnim.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace ui {

void CommonSpriteAnim::Start() {
  auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>();
  if (!atlas || !atlas->texture() || atlas->entries().empty() || renderer == nullptr) return;
  const engine::AtlasAsset::Entry& e = atlas->entries().front();
  // Entries count y from the top, the rect from the bottom: in an atlas 100 high, an entry with y
  // 10 and h 20 gets y 70.
  const engine::Rect rect(static_cast<float>(e.x), static_cast<float>(atlas->height() - e.y - e.h),
                          static_cast<float>(e.w), static_cast<float>(e.h));
  if (auto sprite = engine::Sprite::Create(atlas->texture(), rect, {0, 0})) {
    sprite->setName(e.name);
    renderer->sprite = std::move(sprite);
  }
}

}  // namespace ui
