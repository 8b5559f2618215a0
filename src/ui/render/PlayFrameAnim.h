#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Component.h"

namespace ui {

// Frame-by-frame texture animation on the mesh renderer in its subtree: every `mSeconds` of
// real time the next frame's "_MainTex" (and "_MaskTex" from the second list) is shown.
class PlayFrameAnim : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "PlayFrameAnim";

  std::vector<std::shared_ptr<engine::Texture2D>> mMainTexList;
  std::vector<std::shared_ptr<engine::Texture2D>> mSubTTexList;
  bool mIsPlaying = false;
  bool mIsLoop = true;
  float mSeconds = 0;
  std::int64_t mCurTick = 0;  // real time of the last step, in 100-nanosecond ticks
  int mCurFrameIdx = 0;
  engine::Ref<engine::MeshRenderer> render;

  // Real time in 100-nanosecond ticks.
  static std::int64_t Ticks(engine::Engine& engine);

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace ui
