#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/RenderVertex.h"

namespace engine {

class Renderer;
class Texture2D;

// Where a draw item goes in the order of transparent things: lower sorting order first, then
// farther from the camera first, then lower panel depth, then lower depth; ties keep the order
// the items were added in.
struct DrawKey {
  int sortingOrder = 0;
  float distance = 0;
  int panelDepth = 0;
  int depth = 0;
};

// What one camera draws in a frame: items of triangles with a texture each, in screen pixels.
// Sorted, items that follow each other with the same texture go to the backend in one call.
class DrawList {
 public:
  void Clear();
  // Starts an item; the vertices and triangles added until the next Begin belong to it.
  void Begin(const DrawKey& key, const Texture2D* texture);
  // Index (within the current item) of the vertex added.
  int AddVertex(const RenderVertex& v);
  // A triangle of the current item's vertices.
  void AddTriangle(int a, int b, int c);
  // A quad of four vertices going round (either way), as two triangles.
  void AddQuad(int a, int b, int c, int d);
  // Vertices and the triangles over them (three indices each into `vertices`) added to the
  // current item at once.
  void Append(std::span<const RenderVertex> vertices, std::span<const int> indices);
  // The two triangles AddQuad makes of the quad `ring` (indices into `v`, going round).
  static void QuadTriangles(const RenderVertex* v, const int (&ring)[4], int (&triangles)[6]);

  std::size_t itemCount() const { return items_.size(); }
  // Sorts the items and hands them to the backend, batched by texture.
  void Submit(Renderer& renderer);

 private:
  struct Item {
    DrawKey key;
    const Texture2D* texture;
    std::uint32_t firstVertex;
    std::uint32_t firstIndex;
    std::uint32_t indexCount;
    std::uint32_t sequence;
  };

  std::vector<RenderVertex> vertices_;
  std::vector<int> indices_;  // relative to their item's first vertex
  std::vector<Item> items_;
  std::vector<std::uint32_t> order_;
  std::vector<int> batch_;
};

}  // namespace engine
