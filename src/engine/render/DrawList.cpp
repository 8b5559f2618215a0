/*
 * Gathers geometry into shared vertex and index arrays cut into items, then sorts the items and
 * draws neighbours with the same texture together. Begin has to come before any vertex or
 * triangle, since the adding methods work on the last item. Indices stay relative to their item's
 * first vertex until Submit turns them into positions in the whole array. Submit leaves the items
 * in place, so Clear is what empties the list.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

void DrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  items_.clear();
}

// Records where the item's vertices and indices start. No vertex end is stored: Submit takes it
// from the start of the next item.
void DrawList::Begin(const DrawKey& key, const Texture2D* texture) {
  items_.push_back({key, texture, static_cast<std::uint32_t>(vertices_.size()),
                    static_cast<std::uint32_t>(indices_.size()), 0,
                    static_cast<std::uint32_t>(items_.size())});
}

int DrawList::AddVertex(const RenderVertex& v) {
  vertices_.push_back(v);
  return static_cast<int>(vertices_.size() - items_.back().firstVertex - 1);
}

void DrawList::AddTriangle(int a, int b, int c) {
  indices_.insert(indices_.end(), {a, b, c});
  items_.back().indexCount += 3;
}

void DrawList::AddQuad(int a, int b, int c, int d) {
  int triangles[6];
  QuadTriangles(vertices_.data() + items_.back().firstVertex, {a, b, c, d}, triangles);
  AddTriangle(triangles[0], triangles[1], triangles[2]);
  AddTriangle(triangles[3], triangles[4], triangles[5]);
}

void DrawList::Append(std::span<const RenderVertex> vertices, std::span<const int> indices) {
  Item& item = items_.back();
  // Taken before the insert, so it counts the vertices the item already has: with 4 there,
  // incoming index 0 becomes 4.
  const int base = static_cast<int>(vertices_.size() - item.firstVertex);
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (const int i : indices) indices_.push_back(i + base);
  item.indexCount += static_cast<std::uint32_t>(indices.size());
}

void DrawList::QuadTriangles(const RenderVertex* v, const int (&ring)[4], int (&triangles)[6]) {
  // SDL's software renderer draws an axis-aligned textured quad as a rectangle copy, and gets
  // the texture's orientation right only when the first triangle starts at the top-left corner
  // and runs down the left edge. Quads are therefore split from that corner.
  int k = 0;
  // Smallest y wins, then smallest x: the top-left corner, as y grows downwards.
  for (int i = 1; i < 4; ++i) {
    const RenderVertex& p = v[ring[i]];
    const RenderVertex& q = v[ring[k]];
    if (p.y < q.y || (p.y == q.y && p.x < q.x)) k = i;
  }
  const RenderVertex& top = v[ring[k]];
  const int next = ring[(k + 1) % 4];
  const int previous = ring[(k + 3) % 4];
  // The neighbour nearer in x lies down the left edge, so either winding works. For the ring
  // (0,0), (10,0), (10,10), (0,10) the next corner is 10 away and the previous one 0, giving
  // triangles 0, 3, 2 and 0, 2, 1.
  const bool nextIsBelow =
      std::abs(v[next].x - top.x) <= std::abs(v[previous].x - top.x);
  const int second = nextIsBelow ? next : previous;
  const int fourth = nextIsBelow ? previous : next;
  const int opposite = ring[(k + 2) % 4];
  triangles[0] = ring[k];
  triangles[1] = second;
  triangles[2] = opposite;
  triangles[3] = ring[k];
  triangles[4] = opposite;
  triangles[5] = fourth;
}

void DrawList::Submit(Renderer& renderer) {
  order_.resize(items_.size());
  for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  std::sort(order_.begin(), order_.end(), [this](std::uint32_t ia, std::uint32_t ib) {
    const DrawKey& a = items_[ia].key;
    const DrawKey& b = items_[ib].key;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.distance != b.distance) return a.distance > b.distance;
    if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
    if (a.depth != b.depth) return a.depth < b.depth;
    // std::sort is not stable, so the index decides between equal keys.
    return ia < ib;
  });
  // A batch indexes the vertex array; it is handed over as the range its items use.
  const Texture2D* texture = nullptr;
  batch_.clear();
  std::uint32_t lo = 0;
  std::uint32_t hi = 0;
  const auto flush = [&] {
    if (!batch_.empty()) {
      // Batch indices count from the start of the whole array, but the span handed over starts at
      // lo.
      for (int& i : batch_) i -= static_cast<int>(lo);
      renderer.Draw(texture, std::span(vertices_).subspan(lo, hi - lo), batch_);
    }
    batch_.clear();
  };
  for (const std::uint32_t i : order_) {
    const Item& item = items_[i];
    if (item.indexCount == 0) continue;
    if (item.texture != texture) {
      flush();
      texture = item.texture;
    }
    // The next item in insertion order, not in draw order, because that is how the vertices lie.
    const std::uint32_t end = i + 1 < items_.size() ? items_[i + 1].firstVertex
                                                    : static_cast<std::uint32_t>(vertices_.size());
    if (batch_.empty()) {
      lo = item.firstVertex;
      hi = end;
    } else {
      // The range may also take in vertices of items outside the batch; no index in the batch
      // refers to them.
      lo = std::min(lo, item.firstVertex);
      hi = std::max(hi, end);
    }
    const int base = static_cast<int>(item.firstVertex);
    for (std::uint32_t k = 0; k < item.indexCount; ++k)
      batch_.push_back(indices_[item.firstIndex + k] + base);
  }
  // No texture change follows the last batch, so it is flushed here.
  flush();
}

}  // namespace engine
