/*
 * Keeps a list of enabled raycasters per engine, held as an engine service, which the enable and
 * disable hooks maintain.
 */
#include "engine/events/BaseRaycaster.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {
namespace {

struct RaycasterList {
  std::vector<BaseRaycaster*> raycasters;
};

}  // namespace

const std::vector<BaseRaycaster*>& BaseRaycaster::all(Engine& engine) {
  return engine.Service<RaycasterList>().raycasters;
}

void BaseRaycaster::OnEnable() {
  auto& list = engine().Service<RaycasterList>().raycasters;
  // The search keeps a raycaster from being listed, and so queried, twice.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void BaseRaycaster::OnDisable() {
  std::erase(engine().Service<RaycasterList>().raycasters, this);
}

}  // namespace engine
