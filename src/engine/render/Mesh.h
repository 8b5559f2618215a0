#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Triangles over vertices with optional texture coordinates and colours (one per vertex when
// present; absent ones read (0, 0) and white).
class Mesh : public Object {
 public:
  explicit Mesh(std::string name = {}) : name(std::move(name)) {}

  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<int> triangles;  // three vertex indices each

  void Clear() {
    vertices.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
  }
};

}  // namespace engine
