#include "uikit/UITexture.h"

namespace uikit {

void UITexture::MakePixelPerfect() {
  if (mainTexture) SetDimensions(mainTexture->width(), mainTexture->height());
}

}  // namespace uikit
