/*
 * Writes the active width into the panel's clip region and logs the result; without a panel it
 * does neither.
 */
#include "ui/AdjustScrollViewSize.h"

#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "uikit/UIPanel.h"

namespace ui {

void AdjustScrollViewSize::Adjust() {
  auto* panel = gameObject().GetComponent<uikit::UIPanel>();
  if (panel == nullptr) return;
  const int activeWidth = ActiveWidthOr1920(gameObject());
  engine::Vector4& r = panel->baseClipRegion;
  r.z = static_cast<float>(activeWidth);
  char size[160];
  // Runs after r.z is set, so the log shows the new region; text too long for the buffer is cut.
  std::snprintf(size, sizeof size, "(%.1f, %.1f, %.1f, %.1f)", r.x, r.y, r.z, r.w);
  engine::Log::Info("screen=" + std::to_string(engine().screen().width()) +
                    " activeWidth=" + std::to_string(activeWidth) + " size=" + size);
}

}  // namespace ui
