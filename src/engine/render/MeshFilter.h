#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

// Holds the mesh its object's mesh renderer draws.
class MeshFilter : public Component {
 public:
  static constexpr std::string_view kTypeName = "MeshFilter";

  std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
