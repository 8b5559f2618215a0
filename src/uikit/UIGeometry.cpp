/*
 * Appends a rectangle's corners in order around it, starting at (x0, y0), with matching texture
 * coordinates and z at 0.
 */
#include "uikit/UIGeometry.h"

namespace uikit {

void UIGeometry::AddRect(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                         float v1, const engine::Color& color) {
  vertices.push_back({{x0, y0, 0}, u0, v0, color});
  vertices.push_back({{x0, y1, 0}, u0, v1, color});
  vertices.push_back({{x1, y1, 0}, u1, v1, color});
  vertices.push_back({{x1, y0, 0}, u1, v0, color});
}

}  // namespace uikit
