#include "engine/render/Drawable.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderView.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

struct DrawableList {
  std::vector<Drawable*> drawables;
};

}  // namespace

bool RenderView::Sees(const GameObject& object) const {
  return (cullingMask >> (object.layer() & 31) & 1u) != 0;
}

const std::vector<Drawable*>& Drawable::All(Engine& engine) {
  return engine.Service<DrawableList>().drawables;
}

void Drawable::Register(Engine& engine, Drawable* drawable) {
  auto& list = engine.Service<DrawableList>().drawables;
  if (std::find(list.begin(), list.end(), drawable) == list.end()) list.push_back(drawable);
}

void Drawable::Unregister(Engine& engine, Drawable* drawable) {
  std::erase(engine.Service<DrawableList>().drawables, drawable);
}

}  // namespace engine
