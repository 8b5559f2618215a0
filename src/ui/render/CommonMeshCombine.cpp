/*
 * Merges the textured meshes below an object into one mesh with one material. CollectParts gathers
 * them, their textures are packed into an atlas, and the vertices, UVs and triangle indices are
 * then rewritten for the shared space, atlas and vertex list. The parts, layout positions and
 * rectangles keep the same order, so one index means the same part in all of them. Both failure
 * exits come before any change to the scene.
 */
#include "ui/render/CommonMeshCombine.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/math/Rect.h"
#include "engine/render/AtlasPacker.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ui {
namespace {

constexpr int kAtlasPadding = 10;
constexpr int kAtlasMaxSide = 1024;

// The filter and renderer are borrowed for one Combine call, while the texture is kept alive by
// its shared pointer.
struct Part {
  engine::MeshFilter* filter;
  engine::MeshRenderer* renderer;
  std::shared_ptr<engine::Texture2D> texture;
};

// Goes depth first, parents before children. The root is left out because it receives the result,
// which a second Combine would otherwise merge in again. Active flags aren't checked, so parts
// hidden by an earlier run are collected anew.
void CollectParts(engine::GameObject& object, engine::GameObject& root, std::vector<Part>& out) {
  if (&object != &root) {
    auto* filter = object.GetComponent<engine::MeshFilter>();
    auto* renderer = object.GetComponent<engine::MeshRenderer>();
    if (filter != nullptr && filter->mesh && renderer != nullptr && renderer->sharedMaterial()) {
      if (auto texture = renderer->sharedMaterial()->GetTexture("_MainTex"))
        out.push_back({filter, renderer, std::move(texture)});
    }
  }
  for (const auto& child : object.children()) CollectParts(*child, root, out);
}

// The texture's pixels as RGBA rows.
std::vector<std::uint8_t> RgbaOf(const engine::Texture2D& t) {
  if (t.channels() == 4) return t.pixels();
  std::vector<std::uint8_t> out(static_cast<std::size_t>(t.width()) * t.height() * 4);
  const std::uint8_t* in = t.pixels().data();
  for (std::size_t i = 0, n = static_cast<std::size_t>(t.width()) * t.height(); i < n; ++i) {
    // Pixel 2 moves from bytes 6 to 8 to bytes 8 to 10, and byte 11 becomes its opaque alpha.
    std::memcpy(&out[i * 4], in + i * 3, 3);
    out[i * 4 + 3] = 255;
  }
  return out;
}

}  // namespace

bool CommonMeshCombine::Combine() {
  std::vector<Part> parts;
  CollectParts(gameObject(), gameObject(), parts);
  if (parts.empty()) return false;

  std::vector<engine::AtlasPacker::Size> sizes;
  for (const Part& p : parts) sizes.push_back({p.texture->width(), p.texture->height()});
  std::string error;
  const auto layout = engine::AtlasPacker::Pack(sizes, kAtlasPadding, kAtlasMaxSide, error);
  if (!layout) {
    engine::Log::Error("CommonMeshCombine: " + gameObject().name() + ": " + error);
    return false;
  }
  // Rows of the packed layout go up as the texture stores them.
  const int aw = layout->width;
  const int ah = layout->height;
  // Zero bytes are transparent black, which stays in the padding and unused space.
  std::vector<std::uint8_t> atlas(static_cast<std::size_t>(aw) * ah * 4, 0);
  std::vector<engine::Rect> rects;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const engine::Texture2D& t = *parts[i].texture;
    const std::vector<std::uint8_t> rgba = RgbaOf(t);
    const auto at = layout->positions[i];
    const std::size_t row = static_cast<std::size_t>(t.width()) * 4;
    // Goes row by row because an atlas row can be longer than the texture's: in an atlas 256 wide,
    // row y of a texture at (10, 20) starts at byte ((20 + y) * 256 + 10) * 4.
    for (int y = 0; y < t.height(); ++y)
      std::memcpy(&atlas[(static_cast<std::size_t>(at.y + y) * aw + at.x) * 4],
                  &rgba[static_cast<std::size_t>(y) * row], row);
    // The place as shares of the atlas: a texture 64 wide at x 128 of 256 gets x 0.5 and width
    // 0.25.
    rects.push_back({static_cast<float>(at.x) / aw, static_cast<float>(at.y) / ah,
                     static_cast<float>(t.width()) / aw, static_cast<float>(t.height()) / ah});
  }

  // The material of the second part, as the combined objects were made to share it (the first
  // when there is only one).
  const engine::Material& model = *parts[std::min<std::size_t>(1, parts.size() - 1)].renderer->sharedMaterial();
  // A clone, so that setting the atlas leaves the source material and its other users unchanged.
  auto material = model.Clone();
  material->SetTexture("_MainTex", engine::Texture2D::Create(aw, ah, std::move(atlas)));

  auto mesh = std::make_shared<engine::Mesh>(gameObject().name() + " combined");
  // The parts keep their place: their vertices go into this object's space.
  const engine::Matrix4x4 toRoot = transform().worldToLocalMatrix();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const engine::Mesh& part = *parts[i].filter->mesh;
    // The right-hand matrix applies first: from the part's space to the world, then into this
    // object's.
    const engine::Matrix4x4 m = toRoot * parts[i].filter->transform().localToWorldMatrix();
    // A part's indices count from its own first vertex, so they are raised by the vertices merged
    // before it: after 24 of them, index 3 becomes 27.
    const int base = static_cast<int>(mesh->vertices.size());
    const engine::Rect& r = rects[i];
    for (std::size_t v = 0; v < part.vertices.size(); ++v) {
      mesh->vertices.push_back(m.MultiplyPoint3x4(part.vertices[v]));
      // Missing UVs and colours are filled in, which keeps both lists as long as the vertex list.
      const engine::Vector2 uv = v < part.uv.size() ? part.uv[v] : engine::Vector2{};
      // In a rectangle at x 0.5 with width 0.25, a part's u of 0.5 becomes 0.625. This stays
      // within the part's own texture for UVs from 0 to 1.
      mesh->uv.push_back({r.x + uv.x * r.width, r.y + uv.y * r.height});
      mesh->colors.push_back(v < part.colors.size() ? part.colors[v] : engine::Color::White);
    }
    for (const int t : part.triangles)
      if (t >= 0 && static_cast<std::size_t>(t) < part.vertices.size())
        mesh->triangles.push_back(base + t);
  }
  // Switches off whole objects, so whatever else sits on or below a part disappears with it.
  for (const Part& p : parts) p.filter->gameObject().SetActive(false);

  // Components already present are reused, so a repeated Combine replaces the earlier mesh and
  // material.
  auto* filter = gameObject().GetComponent<engine::MeshFilter>();
  if (filter == nullptr) filter = &gameObject().AddComponent<engine::MeshFilter>();
  auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
  if (renderer == nullptr) renderer = &gameObject().AddComponent<engine::MeshRenderer>();
  filter->mesh = std::move(mesh);
  renderer->setSharedMaterial(std::move(material));
  return true;
}

}  // namespace ui
