/*
 * Draws a sprite as one tinted quad and reports its world bounds. Both start from LocalRect, which
 * places the rectangle around the pivot in object units, so what is drawn and what is measured
 * agree, flips included.
 */
#include "engine/render/SpriteRenderer.h"

#include <utility>

#include "engine/render/DrawList.h"
#include "engine/render/RenderColor.h"
#include "engine/render/RenderView.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

// Needs a sprite; callers check first. A width of 100 with pivot 25 at 100 pixels per unit spans
// -0.25 to 0.75. Flipped, it spans -0.75 to 0.25: exchange stores the negated x0 in x1 and hands
// back the old x1, so x0 stays the smaller.
void SpriteRenderer::LocalRect(float& x0, float& x1, float& y0, float& y1) const {
  const Rect& r = sprite->rect();
  const float ppu = sprite->pixelsPerUnit();
  x0 = -sprite->pivot().x / ppu;
  x1 = (r.width - sprite->pivot().x) / ppu;
  y0 = -sprite->pivot().y / ppu;
  y1 = (r.height - sprite->pivot().y) / ppu;
  // A flip mirrors the rectangle about the pivot (and swaps its texture coordinates).
  if (flipX) x0 = -std::exchange(x1, -x0);
  if (flipY) y0 = -std::exchange(y1, -y0);
}

Bounds SpriteRenderer::bounds() const {
  Bounds box(transform().position(), {});
  if (!sprite) return box;
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  LocalRect(x0, x1, y0, y1);
  // Starts at a corner, not at the object's position, because the pivot may lie outside the
  // rectangle. All four corners count since rotation can make any of them extreme.
  box = Bounds(transform().TransformPoint({x0, y0, 0}), {});
  for (const Vector3 corner : {Vector3{x0, y1, 0}, Vector3{x1, y1, 0}, Vector3{x1, y0, 0}})
    box.Encapsulate(transform().TransformPoint(corner));
  return box;
}

void SpriteRenderer::CollectDraws(const RenderView& view, DrawList& list) {
  if (!sprite || !view.Sees(gameObject())) return;
  const Texture2D& texture = *sprite->texture();
  const Rect& r = sprite->rect();
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  LocalRect(x0, x1, y0, y1);
  const float tw = static_cast<float>(texture.width());
  const float th = static_cast<float>(texture.height());
  float u0 = r.x / tw;
  float u1 = r.xMax() / tw;
  float v0 = r.y / th;
  float v1 = r.yMax() / th;
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);

  const Color tint = color * propertyBlock.GetColor("_Color").value_or(Color::White);
  if (tint.a <= 0.0f) return;
  const Color32 c = Color32::FromColor(tint);
  const Matrix4x4 toCamera = view.worldToCamera * transform().localToWorldMatrix();
  const Vector3 corners[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
  const float uv[4][2] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
  RenderVertex v[4];
  for (int i = 0; i < 4; ++i) {
    float px = 0;
    float py = 0;
    // Corners are projected before list.Begin, so a sprite that crosses the near or far plane adds
    // nothing to the list.
    if (!view.CameraToPixels(toCamera.MultiplyPoint3x4(corners[i]), px, py)) return;
    v[i] = MakeVertex(px, py, c, uv[i][0], uv[i][1]);
  }
  // Depth is that of the object's origin, where the pivot sits.
  list.Begin({sortingOrder, toCamera.MultiplyPoint3x4({}).z, 0, 0}, &texture);
  for (const RenderVertex& vertex : v) list.AddVertex(vertex);
  list.AddQuad(0, 1, 2, 3);
}

}  // namespace engine
