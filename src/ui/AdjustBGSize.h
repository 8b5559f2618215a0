#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "ui/ScreenAdjuster.h"

namespace ui {

// Sizes its widget to the whole UI view (active width by the UI root's height) and scales its
// object by the root's scale times the orthographic size of `m_camera`, so a background behind
// the UI fills that camera's view too.
class AdjustBGSize : public ScreenAdjuster {
 public:
  static constexpr std::string_view kTypeName = "AdjustBGSize";

  engine::Ref<engine::Camera> m_camera;

 protected:
  void Adjust() override;
};

}  // namespace ui
