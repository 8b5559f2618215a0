#pragma once

#include <span>
#include <vector>

#include "uikit/UIGeometry.h"

namespace uikit {

// A panel's clip region in the panel's space, with soft edges `softX`/`softY` wide inside it
// over which what is drawn fades out.
struct UIClipArea {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
  float softX = 0;
  float softY = 0;
};

// Cuts a convex polygon (panel space) to the area. The parts come out as convex polygons, each
// inside one band of the soft edges, so that the fade, set per vertex, runs linearly across
// them; `out` gets their vertices and `sizes` their vertex counts.
void ClipToArea(std::span<const UIVertex> polygon, const UIClipArea& area,
                std::vector<UIVertex>& out, std::vector<int>& sizes);

}  // namespace uikit
