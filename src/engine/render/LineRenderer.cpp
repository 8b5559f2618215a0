#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/log/Log.h"

namespace engine {

void LineRenderer::setPositionCount(int count) {
  positions_.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " out of bounds");
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer.GetPosition: index " + std::to_string(index) + " out of bounds");
    return {};
  }
  return positions_[static_cast<std::size_t>(index)];
}

}  // namespace engine
