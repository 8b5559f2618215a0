#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class DrawList;
class Engine;
struct RenderView;

// Something that draws: sprite and line renderers, and the UI toolkit's panels. It builds its
// own geometry and adds it to the list of the camera that sees it. Drawables register while
// they are enabled.
class Drawable {
 public:
  virtual void CollectDraws(const RenderView& view, DrawList& list) = 0;

  // Enabled drawables, in the order they were enabled.
  static const std::vector<Drawable*>& All(Engine& engine);
  static void Register(Engine& engine, Drawable* drawable);
  static void Unregister(Engine& engine, Drawable* drawable);

 protected:
  Drawable() = default;
  Drawable(const Drawable&) = delete;
  Drawable& operator=(const Drawable&) = delete;
  ~Drawable() = default;

 private:
  static constexpr std::size_t kUnlisted = static_cast<std::size_t>(-1);
  // The place in the engine's list while registered: registering and leaving cost no search.
  std::size_t slot_ = kUnlisted;
};

}  // namespace engine
