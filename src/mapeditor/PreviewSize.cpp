/*
 * Scales a texture's size down for its preview, by whole numbers only.
 */
#include "mapeditor/PreviewSize.h"

#include <algorithm>

namespace mapeditor {

PreviewSize PreviewSize::Fit(int textureWidth, int textureHeight) {
  const int larger = std::max(textureWidth, textureHeight);
  if (larger <= kLimit) return {textureWidth, textureHeight};
  // Integer division drops the rest: 800x400 gives factor 2 and so 400x200, while a larger side of
  // 369 to 735 gives 1 and keeps its size.
  const int factor = larger / kLimit;
  return {textureWidth / factor, textureHeight / factor};
}

}  // namespace mapeditor
