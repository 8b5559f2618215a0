#include "uikit/UITexture.h"

#include <functional>

#include "uikit/UIGeometry.h"

namespace uikit {

void UITexture::MakePixelPerfect() {
  if (mainTexture) SetDimensions(mainTexture->width(), mainTexture->height());
}

void UITexture::OnFill(UIGeometry& geometry) const {
  if (!mainTexture) return;
  const auto c = localCorners();
  geometry.texture = mainTexture.get();
  geometry.AddRect(c[0].x, c[0].y, c[2].x, c[2].y, 0, 0, 1, 1, color);
}

std::uint64_t UITexture::fillKey() const {
  return std::hash<const void*>()(mainTexture.get());
}

}  // namespace uikit
