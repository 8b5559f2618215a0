#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Ref.h"

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "uikit/TweenColor.h"
#include "uikit/UITweener.h"

namespace engine {
class MeshRenderer;
}

namespace ui {

// Tints the own material copy of its object's mesh renderer from `from` to `to`.
class TweenMeshColor : public uikit::UITweener {
 public:
  static constexpr std::string_view kTypeName = "TweenMeshColor";

  engine::Color from = engine::Color::White;
  engine::Color to = engine::Color::White;

  // Takes the renderer and its material once.
  void Cache();
  // Opaque black without a material; setting it then does nothing.
  engine::Color value();
  void setValue(engine::Color c);
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  void SetCurrentValueToStart() { setValue(from); }
  void SetCurrentValueToEnd() { setValue(to); }

  // Starts the toolkit's colour tween on `object` (not this type), from its current colour.
  static uikit::TweenColor& Begin(engine::GameObject& object, float duration,
                                  engine::Color color);

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  bool cached_ = false;
  engine::Ref<engine::MeshRenderer> render_;
  std::shared_ptr<engine::Material> material_;
};

}  // namespace ui
