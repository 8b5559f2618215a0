/*
 * Draws one rectangle with the whole texture, or with a masked copy that is brought up to date on
 * demand. Both the fill key and the geometry ask Shown() for the texture, so they agree on which
 * one is drawn.
 */
#include "uikit/UITexture.h"

#include <functional>

#include "uikit/UIGeometry.h"

namespace uikit {

void UITexture::MakePixelPerfect() {
  if (mainTexture) SetDimensions(mainTexture->width(), mainTexture->height());
}

const engine::Texture2D* UITexture::Shown() const {
  if (!mainTexture) return nullptr;
  if (!material || material->shader != engine::shaders::kTextureMaskOval) {
    // Lets go of the copy once the mask is no longer used.
    masked_ = {};
    return mainTexture.get();
  }
  const engine::shaders::OvalMask mask = engine::shaders::OvalMask::Of(*material);
  const engine::Texture2D& source = *mainTexture;
  // The copy is current while the source's identity and revision and the mask's values all match.
  if (!masked_.texture || masked_.sourceId != source.instanceId() ||
      masked_.sourceRevision != source.revision() || !(masked_.mask == mask)) {
    // A copy of the right size is written over in place: its address, and so the fill key, stays
    // the same, and new pixels alone do not make the panel build the geometry again.
    if (!masked_.texture || masked_.texture->width() != source.width() ||
        masked_.texture->height() != source.height()) {
      masked_.texture = engine::Texture2D::Create(
          source.width(), source.height(),
          std::vector<std::uint8_t>(static_cast<std::size_t>(source.width()) * source.height() * 4));
    }
    engine::shaders::ApplyOvalMask(source, mask, *masked_.texture);
    masked_.sourceId = source.instanceId();
    masked_.sourceRevision = source.revision();
    masked_.mask = mask;
  }
  return masked_.texture.get();
}

void UITexture::OnFill(UIGeometry& geometry) const {
  const engine::Texture2D* shown = Shown();
  if (shown == nullptr) return;
  const auto c = localCorners();
  geometry.texture = shown;
  geometry.AddRect(c[0].x, c[0].y, c[2].x, c[2].y, 0, 0, 1, 1, color);
}

std::uint64_t UITexture::fillKey() const {
  // Asked every frame the panel draws: the masked copy follows its source here, in place.
  return std::hash<const void*>()(Shown());
}

}  // namespace uikit
