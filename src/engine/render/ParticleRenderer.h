#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Component.h"

namespace engine {

class Texture2D;

// Draws its object's particles as squares facing the camera, textured (or flat) and tinted;
// higher sorting orders draw later. The particles are kept by whoever emits them.
class ParticleRenderer : public Component, public Drawable {
 public:
  static constexpr std::string_view kTypeName = "ParticleRenderer";

  struct Particle {
    Vector3 position;  // in the object's space
    float size = 1;    // side in world units
    Color color = Color::White;
  };

  std::vector<Particle> particles;
  std::shared_ptr<Texture2D> texture;
  int sortingOrder = 0;

  void CollectDraws(const RenderView& view, DrawList& list) override;

 protected:
  void OnEnable() override { Drawable::Register(engine(), this); }
  void OnDisable() override { Drawable::Unregister(engine(), this); }
};

}  // namespace engine
