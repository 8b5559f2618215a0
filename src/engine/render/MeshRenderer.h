#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

// A vertex of a mesh being drawn: camera-space position, colour, texture coordinates.
struct MeshPoint {
  Vector3 position;
  Color color;
  float u = 0;
  float v = 0;
};

// Draws the mesh of its object's mesh filter with a shared material: its "_MainTex" tinted by
// its colour and the vertex colours, or as its built-in shader says (see BuiltinShaders.h).
// Higher sorting orders draw later.
class MeshRenderer : public Component, public Drawable {
 public:
  static constexpr std::string_view kTypeName = "MeshRenderer";

  int sortingOrder = 0;

  const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
  void setSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownMaterial_ = false;
  }
  // Makes `material` this renderer's own, as it is (no copy is made).
  void setMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownMaterial_ = sharedMaterial_ != nullptr;
  }
  // This renderer's own copy of the shared material, made on first use (so changing it changes
  // no other renderer); null without a shared material.
  const std::shared_ptr<Material>& material() {
    if (!ownMaterial_ && sharedMaterial_) {
      sharedMaterial_ = sharedMaterial_->Clone();
      ownMaterial_ = true;
    }
    return sharedMaterial_;
  }

  // The object whose static batch this renderer belongs to; null when not batched.
  GameObject* staticBatchRoot() const { return staticBatchRoot_.get(); }
  bool isPartOfStaticBatch() const { return staticBatchRoot() != nullptr; }

  // Combines the active mesh renderers under `root` (its own included) into one static batch
  // rooted there.
  static void CombineStatic(GameObject& root);

  void CollectDraws(const RenderView& view, DrawList& list) override;

 protected:
  void OnEnable() override { Drawable::Register(engine(), this); }
  void OnDisable() override { Drawable::Unregister(engine(), this); }

 private:
  std::shared_ptr<Material> sharedMaterial_;
  bool ownMaterial_ = false;
  // Reused by the drawing of each triangle.
  std::vector<MeshPoint> polygon_;
  std::vector<MeshPoint> scratch_;
  Ref<GameObject> staticBatchRoot_;
};

}  // namespace engine
