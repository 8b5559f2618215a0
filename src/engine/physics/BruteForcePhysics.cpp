/*
 * Keeps the enabled 3D colliders in numbered slots and answers ray and sphere queries by running
 * each candidate's own Cast. Add, Remove and Moved mostly note what changed; the next 3D query
 * calls Refresh, which drops released slots and recomputes the bounds of dirty ones, and a layer's
 * grid is rebuilt only when a ray along z needs it. The queries are const but do this upkeep on
 * mutable members, so two of them must not run at the same time. 2D colliders live in a plain list
 * without bounds or grid.
 */
#include "engine/physics/BruteForcePhysics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Written so that NaN fails, since its comparisons are false. An infinite maxDistance passes, a
// zero direction does not.
bool ValidQuery(const Ray& ray, float maxDistance) {
  return maxDistance >= 0.0f && ray.direction().SqrMagnitude() > 0.0f &&
         std::isfinite(ray.origin().x) && std::isfinite(ray.origin().y) &&
         std::isfinite(ray.origin().z);
}

// Cells along each side of a layer's grid: about one shape per cell.
int GridSide(std::size_t shapes) {
  // 8 shapes give a side of 3 and 100 give 10. Beyond 4096 shapes the side stays at 64, and cells
  // then hold more than one shape on average.
  return std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(shapes)))), 1, 64);
}

bool Eligible(const Collider& c, bool hitTriggers) {
  return hitTriggers || !c.isTrigger;
}

// Clamping puts a value on the far edge into the last cell: with origin 0, cell 2 and count 5, v =
// 10 gives 5, which becomes 4.
int CellOf(float v, float origin, float cell, int count) {
  return std::clamp(static_cast<int>(std::floor((v - origin) / cell)), 0, count - 1);
}

}  // namespace

void BruteForcePhysics::Add(Collider& collider) {
  if (collider.physicsSlot_ != kNoSlot) return;
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(shapes_.size());
    shapes_.emplace_back();
  }
  Shape& s = shapes_[slot];
  // A fresh Shape starts out dirty, which matches the push to dirty_ below and keeps Moved from
  // queuing the slot again.
  s = Shape{};
  s.collider = &collider;
  // Slot numbers are reused and say nothing about age, so this rising count carries the enable
  // order.
  s.order = ++enabled_;
  s.layer = collider.gameObject().layer();
  collider.physicsSlot_ = slot;
  all_.push_back(slot);
  Layer& layer = layers_[static_cast<std::size_t>(s.layer)];
  layer.slots.push_back(slot);
  layer.gridStale = true;
  dirty_.push_back(slot);
}

void BruteForcePhysics::Remove(Collider& collider) {
  const std::uint32_t slot = collider.physicsSlot_;
  if (slot == kNoSlot) return;
  collider.physicsSlot_ = kNoSlot;
  // The slot leaves the lists at the next query (or once half of them are gone): erasing each
  // one at once made removing many colliders quadratic.
  Shape& s = shapes_[slot];
  s.collider = nullptr;
  // s.layer names the list the slot is filed under, which can lag behind the object's current
  // layer until Refresh.
  Layer& layer = layers_[static_cast<std::size_t>(s.layer)];
  layer.gridStale = true;
  layer.released = true;
  released_.push_back(slot);
  // With 10 slots listed, the sixth removal makes 12 > 10 and starts the sweep, so its cost is
  // spread over the removals before it.
  if (released_.size() * 2 > all_.size()) DropReleased();
}

void BruteForcePhysics::DropReleased() const {
  const auto gone = [this](std::uint32_t slot) { return shapes_[slot].collider == nullptr; };
  std::erase_if(all_, gone);
  for (Layer& layer : layers_) {
    if (!layer.released) continue;
    std::erase_if(layer.slots, gone);
    layer.released = false;
  }
  // Slots become free only after the lists have let go of them. Were they handed out earlier, the
  // old entries would point to a live collider again and the erasing above would keep them as
  // duplicates.
  free_.insert(free_.end(), released_.begin(), released_.end());
  released_.clear();
}

void BruteForcePhysics::Moved(Collider& collider) {
  const std::uint32_t slot = collider.physicsSlot_;
  // However often a collider moves between two queries, it is queued once and its bounds are
  // computed once.
  if (slot == kNoSlot || shapes_[slot].dirty) return;
  shapes_[slot].dirty = true;
  dirty_.push_back(slot);
}

void BruteForcePhysics::Refresh() const {
  // After this no list holds a slot without a collider, which is why the queries can dereference
  // the pointer unchecked.
  if (!released_.empty()) DropReleased();
  if (dirty_.empty()) return;
  const auto byOrder = [this](std::uint32_t a, std::uint32_t b) {
    return shapes_[a].order < shapes_[b].order;
  };
  for (const std::uint32_t slot : dirty_) {
    Shape& s = shapes_[slot];
    // A slot can still be queued after its collider was removed, or be queued twice when it was
    // reused in between. The null check and the cleared flag skip such entries.
    if (s.collider == nullptr || !s.dirty) continue;
    s.dirty = false;
    const int layer = s.collider->gameObject().layer();
    if (layer != s.layer) {
      Layer& from = layers_[static_cast<std::size_t>(s.layer)];
      std::erase(from.slots, slot);
      from.gridStale = true;
      Layer& to = layers_[static_cast<std::size_t>(layer)];
      // The slot goes to its place by enable order; at the back, an early collider would follow
      // later ones and lose ties it should win.
      to.slots.insert(std::upper_bound(to.slots.begin(), to.slots.end(), slot, byOrder), slot);
      to.gridStale = true;
      s.layer = layer;
    }
    const Bounds b = s.collider->WorldBounds();
    const Vector3 lo = b.min();
    const Vector3 hi = b.max();
    // z is left out because the rect and the grid cover x and y only.
    s.finite = std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) &&
               std::isfinite(hi.y);
    // Grown by far more than the rounding of the exact tests, so that none of their hits is
    // left out.
    const float mx = (std::fabs(b.center.x) + std::fabs(b.extents.x)) * 1e-5f + 1e-6f;
    // With center 1000 and extent 10 the margin is 1010 * 1e-5 + 1e-6, about 0.0101. The constant
    // part keeps it above zero at the world's origin.
    const float my = (std::fabs(b.center.y) + std::fabs(b.extents.y)) * 1e-5f + 1e-6f;
    const Rect rect{lo.x - mx, lo.y - my, hi.x + mx, hi.y + my};
    // A move along z alone leaves the rect as it was, and the grid stays valid.
    if (!(rect == s.rect)) {
      s.rect = rect;
      layers_[static_cast<std::size_t>(s.layer)].gridStale = true;
    }
  }
  dirty_.clear();
}

// Works as a counting sort: one pass counts the entries of each cell, a running sum turns the
// counts into offsets, and a second pass writes the slots. Both passes follow layer.slots, so the
// cells and the wide list come out in enable order.
void BruteForcePhysics::BuildGrid(Layer& layer) const {
  Grid& g = layer.grid;
  g.slots.clear();
  g.wide.clear();
  g.start.clear();
  g.cols = g.rows = 0;
  layer.gridStale = false;
  float x0 = kInfinity, y0 = kInfinity, x1 = -kInfinity, y1 = -kInfinity;
  std::size_t finite = 0;
  for (const std::uint32_t slot : layer.slots) {
    const Shape& s = shapes_[slot];
    // One infinite bound would stretch the whole grid to infinity, so such shapes stay out of the
    // extent and end up in wide.
    if (!s.finite) continue;
    ++finite;
    x0 = std::min(x0, s.rect.x0);
    y0 = std::min(y0, s.rect.y0);
    x1 = std::max(x1, s.rect.x1);
    y1 = std::max(y1, s.rect.y1);
  }
  // cols stays 0 on this path, which tells ForCandidates to look at wide alone.
  if (finite < 8) {  // too few to be worth cells
    g.wide = layer.slots;
    return;
  }
  g.cols = g.rows = GridSide(finite);
  g.x0 = x0;
  g.y0 = y0;
  // The fallback of 1 keeps CellOf from dividing by zero when the extent is flat.
  g.cellW = x1 > x0 ? (x1 - x0) / static_cast<float>(g.cols) : 1.0f;
  g.cellH = y1 > y0 ? (y1 - y0) / static_cast<float>(g.rows) : 1.0f;
  const std::size_t cells = static_cast<std::size_t>(g.cols) * static_cast<std::size_t>(g.rows);
  // With 100 cells the limit is 25, so a shape that covers the whole layer adds one entry to wide
  // instead of 100 to the cells.
  const std::size_t wideCells = std::max<std::size_t>(4, cells / 4);
  struct Span {
    int c0, r0, c1, r1;
  };
  std::vector<Span> spans(layer.slots.size());
  g.start.assign(cells + 1, 0);
  for (std::size_t i = 0; i < layer.slots.size(); ++i) {
    const Shape& s = shapes_[layer.slots[i]];
    Span& sp = spans[i];
    // An empty span, with c1 before c0, sends the shape to wide in the second pass.
    sp = {0, 0, -1, -1};
    if (!s.finite) continue;
    sp = {CellOf(s.rect.x0, g.x0, g.cellW, g.cols), CellOf(s.rect.y0, g.y0, g.cellH, g.rows),
          CellOf(s.rect.x1, g.x0, g.cellW, g.cols), CellOf(s.rect.y1, g.y0, g.cellH, g.rows)};
    const auto covered = static_cast<std::size_t>(sp.c1 - sp.c0 + 1) *
                         static_cast<std::size_t>(sp.r1 - sp.r0 + 1);
    if (covered > wideCells) {
      sp = {0, 0, -1, -1};
      continue;
    }
    for (int r = sp.r0; r <= sp.r1; ++r)
      for (int c = sp.c0; c <= sp.c1; ++c) ++g.start[static_cast<std::size_t>(r * g.cols + c) + 1];
  }
  // Counts were stored one place ahead, so after the sum start[c] is where cell c begins and
  // start[c + 1] where it ends: counts 2, 0, 3 become 0, 2, 2, 5.
  for (std::size_t c = 0; c < cells; ++c) g.start[c + 1] += g.start[c];
  g.slots.resize(g.start[cells]);
  // The next write position of each cell; start itself has to stay unchanged for the queries.
  std::vector<std::uint32_t> fill(g.start.begin(), g.start.end() - 1);
  for (std::size_t i = 0; i < layer.slots.size(); ++i) {
    const Span& sp = spans[i];
    if (sp.c1 < sp.c0) {
      g.wide.push_back(layer.slots[i]);
      continue;
    }
    for (int r = sp.r0; r <= sp.r1; ++r)
      for (int c = sp.c0; c <= sp.c1; ++c)
        g.slots[fill[static_cast<std::size_t>(r * g.cols + c)]++] = layer.slots[i];
  }
}

template <class Test>
void BruteForcePhysics::ForCandidates(const Ray& ray, float reach, std::uint32_t layerMask,
                                      Test&& test) const {
  Refresh();
  const Vector3 d = ray.direction();
  // x and y must be exactly zero: a ray with the slightest tilt leaves its column over a long
  // distance, and the rect test would drop shapes it can hit.
  if (d.x != 0.0f || d.y != 0.0f) {
    // Any other ray: every shape of the masked layers.
    for (const std::uint32_t slot : all_)
      if (LayerInMask(shapes_[slot].layer, layerMask)) test(slot);
    return;
  }
  // Along z: the shapes whose bounds hold the ray's x and y (grown by the sphere's radius).
  const float x = ray.origin().x;
  const float y = ray.origin().y;
  scratch_.clear();
  int sources = 0;
  // Copies the shapes of one run that can be met and counts the runs that gave some. Shapes
  // without finite bounds pass untested, as their rect can't rule them out.
  const auto take = [&](const std::uint32_t* first, const std::uint32_t* last) {
    bool any = false;
    for (const std::uint32_t* p = first; p != last; ++p) {
      const Shape& s = shapes_[*p];
      if (!s.finite || s.rect.Contains(x, y, reach)) {
        scratch_.push_back(*p);
        any = true;
      }
    }
    sources += any ? 1 : 0;
  };
  // mask &= mask - 1 clears the lowest set bit, so binary 1010 visits layer 1 and then layer 3.
  for (std::uint32_t mask = layerMask; mask != 0; mask &= mask - 1) {
    Layer& layer = layers_[static_cast<std::size_t>(__builtin_ctz(mask))];
    if (layer.slots.empty()) continue;
    if (reach > 0.0f) {  // a sphere may reach beyond the cell: every shape of the layer
      take(layer.slots.data(), layer.slots.data() + layer.slots.size());
      continue;
    }
    if (layer.gridStale) BuildGrid(layer);
    const Grid& g = layer.grid;
    take(g.wide.data(), g.wide.data() + g.wide.size());
    if (g.cols == 0 || !(x >= g.x0 && x <= g.x0 + g.cellW * static_cast<float>(g.cols) &&
                         y >= g.y0 && y <= g.y0 + g.cellH * static_cast<float>(g.rows)))
      continue;
    const auto cell = static_cast<std::size_t>(CellOf(y, g.y0, g.cellH, g.rows) * g.cols +
                                               CellOf(x, g.x0, g.cellW, g.cols));
    // A shape spanning several cells is listed in each, but only one cell is read, so it is not
    // tested twice.
    take(g.slots.data() + g.start[cell], g.slots.data() + g.start[cell + 1]);
  }
  // Each run is in enable order by itself, but several in a row are not.
  if (sources > 1)
    std::sort(scratch_.begin(), scratch_.end(), [this](std::uint32_t a, std::uint32_t b) {
      return shapes_[a].order < shapes_[b].order;
    });
  for (const std::uint32_t slot : scratch_) test(slot);
}

std::optional<RaycastHit> BruteForcePhysics::Raycast(const Ray& ray, float maxDistance,
                                                     std::uint32_t layerMask,
                                                     bool hitTriggers) const {
  // A sphere of radius 0 is a ray, so both share one search for the nearest hit.
  return SphereCast(ray, 0.0f, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> BruteForcePhysics::RaycastAll(const Ray& ray, float maxDistance,
                                                      std::uint32_t layerMask,
                                                      bool hitTriggers) const {
  std::vector<RaycastHit> hits;
  if (!ValidQuery(ray, maxDistance)) return hits;
  ForCandidates(ray, 0.0f, layerMask, [&](std::uint32_t slot) {
    Collider& c = *shapes_[slot].collider;
    if (!Eligible(c, hitTriggers)) return;
    if (auto hit = c.Cast(ray, 0.0f, maxDistance)) hits.push_back(*hit);
  });
  return hits;
}

std::optional<RaycastHit> BruteForcePhysics::SphereCast(const Ray& ray, float radius,
                                                        float maxDistance, std::uint32_t layerMask,
                                                        bool hitTriggers) const {
  // The negated comparison turns away a NaN radius as well as a negative one.
  if (!ValidQuery(ray, maxDistance) || !(radius >= 0.0f)) return std::nullopt;
  std::optional<RaycastHit> best;
  ForCandidates(ray, radius, layerMask, [&](std::uint32_t slot) {
    Collider& c = *shapes_[slot].collider;
    if (!Eligible(c, hitTriggers)) return;
    auto hit = c.Cast(ray, radius, maxDistance);
    // The strict comparison lets the collider enabled first keep an equal distance, which works
    // only because candidates arrive in enable order.
    if (hit && (!best || hit->distance < best->distance)) best = hit;
  });
  return best;
}

Collider2D* BruteForcePhysics::OverlapPoint(Vector2 point, std::uint32_t layerMask) const {
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return nullptr;
  // The layer is read from the object at each call, so 2D colliders need no notice when it
  // changes.
  for (Collider2D* c : colliders2D_)
    if (LayerInMask(c->gameObject().layer(), layerMask) && c->OverlapPoint(point)) return c;
  return nullptr;
}

void BruteForcePhysics::Add(Collider2D& collider) {
  if (std::find(colliders2D_.begin(), colliders2D_.end(), &collider) == colliders2D_.end())
    colliders2D_.push_back(&collider);
}
void BruteForcePhysics::Remove(Collider2D& collider) {
  std::erase(colliders2D_, &collider);
}

}  // namespace engine
