#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/Physics.h"

namespace engine {

// Tests the enabled colliders of the layers a query asks for. Each layer keeps its colliders in
// enable order with their world bounds, refreshed from the colliders that moved since the last
// query. A ray along the z axis (what an orthographic camera looking down z casts, as the UI
// cameras do) tests only the colliders whose bounds contain its x and y, found through a coarse
// grid over the layer; any other ray tests every collider of the layers. The grid only picks the
// candidates: every answer comes from the colliders' own exact tests, so both paths agree.
class BruteForcePhysics : public Physics {
 public:
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                    bool hitTriggers) const override;
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                     bool hitTriggers) const override;
  std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, float maxDistance,
                                       std::uint32_t layerMask, bool hitTriggers) const override;
  Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask) const override;

  void Add(Collider& collider) override;
  void Remove(Collider& collider) override;
  void Moved(Collider& collider) override;
  void Add(Collider2D& collider) override;
  void Remove(Collider2D& collider) override;

 private:
  // Bounds in x and y, grown a little so that rounding never drops a collider's own hit.
  struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const Rect&) const = default;
    bool Contains(float x, float y, float margin) const {
      return x >= x0 - margin && x <= x1 + margin && y >= y0 - margin && y <= y1 + margin;
    }
  };
  struct Shape {
    Collider* collider = nullptr;  // null for a free slot
    std::uint64_t order = 0;       // enable order
    int layer = 0;
    Rect rect;
    bool finite = false;  // a rect that a grid can hold
    bool dirty = true;
  };
  // The candidates of each cell, in enable order (cells in a row-major run, `start` indexing
  // `slots`), and the shapes too large or not finite for cells, tested by every query.
  struct Grid {
    float x0 = 0, y0 = 0, cellW = 1, cellH = 1;
    int cols = 0, rows = 0;
    std::vector<std::uint32_t> start;
    std::vector<std::uint32_t> slots;
    std::vector<std::uint32_t> wide;
  };
  struct Layer {
    std::vector<std::uint32_t> slots;  // enable order
    Grid grid;
    bool gridStale = true;
    bool released = false;  // `slots` holds released slots
  };
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

  // Brings layers and bounds in line with the colliders that moved or left.
  void Refresh() const;
  // Takes the released slots out of the lists and makes them free.
  void DropReleased() const;
  void BuildGrid(Layer& layer) const;
  // Calls test(slot) for every shape of the masked layers that a ray from `origin` along
  // `direction` could meet, `reach` being the radius of a swept sphere; in enable order.
  template <class Test>
  void ForCandidates(const Ray& ray, float reach, std::uint32_t layerMask, Test&& test) const;

  mutable std::vector<Shape> shapes_;
  // Enable order; released slots stay in it and in the layers' lists until DropReleased.
  mutable std::vector<std::uint32_t> all_;
  mutable std::vector<std::uint32_t> free_;
  mutable std::vector<std::uint32_t> released_;
  mutable std::vector<std::uint32_t> dirty_;
  mutable std::array<Layer, 32> layers_;
  mutable std::vector<std::uint32_t> scratch_;
  std::uint64_t enabled_ = 0;
  std::vector<Collider2D*> colliders2D_;  // enable order
};

}  // namespace engine
