#pragma once

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/render/RenderVertex.h"

namespace engine {

// A vertex at target pixels with a colour (clamped to bytes) and texture coordinates.
inline RenderVertex MakeVertex(float x, float y, Color32 c, float u = 0, float v = 0) {
  return {x, y, c.r, c.g, c.b, c.a, u, v};
}

}  // namespace engine
