#include "engine/render/Drawable.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderView.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Leaving drawables leave holes; the list is closed up when it is next read.
struct DrawableList {
  std::vector<Drawable*> drawables;
  std::size_t holes = 0;
};

}  // namespace

bool RenderView::Sees(const GameObject& object) const {
  return (cullingMask >> (object.layer() & 31) & 1u) != 0;
}

const std::vector<Drawable*>& Drawable::All(Engine& engine) {
  auto& state = engine.Service<DrawableList>();
  if (state.holes != 0) {
    std::size_t kept = 0;
    for (Drawable* d : state.drawables) {
      if (d == nullptr) continue;
      d->slot_ = kept;
      state.drawables[kept++] = d;
    }
    state.drawables.resize(kept);
    state.holes = 0;
  }
  return state.drawables;
}

void Drawable::Register(Engine& engine, Drawable* drawable) {
  if (drawable->slot_ != kUnlisted) return;
  auto& state = engine.Service<DrawableList>();
  drawable->slot_ = state.drawables.size();
  state.drawables.push_back(drawable);
}

void Drawable::Unregister(Engine& engine, Drawable* drawable) {
  if (drawable->slot_ == kUnlisted) return;
  auto& state = engine.Service<DrawableList>();
  state.drawables[drawable->slot_] = nullptr;
  drawable->slot_ = kUnlisted;
  // Closed up here too once most of the list is holes, so a list nobody reads stays small.
  if (++state.holes * 2 > state.drawables.size()) All(engine);
}

}  // namespace engine
