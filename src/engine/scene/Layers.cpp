/*
 * Keeps one process-wide table of 32 layer names, built on first use, that is read by index,
 * searched by name and overwritten by index.
 */
#include "engine/scene/Layers.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[8] = "Plane";
    return n;
  }();
  return names;
}

}  // namespace

const std::string& Layers::LayerToName(int layer) {
  static const std::string empty;
  return (layer >= 0 && layer < kCount) ? Names()[layer] : empty;
}

int Layers::NameToLayer(std::string_view name) {
  // Unnamed slots such as 3 hold an empty string, so an empty query would otherwise match one of
  // them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (Names()[i] == name) return i;
  return -1;
}

bool Layers::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return false;
  Names()[layer] = std::move(name);
  return true;
}

}  // namespace engine
