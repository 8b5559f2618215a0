/*
 * Turns particles into camera-facing squares and appends them to the draw list as one batch. Each
 * centre goes through the object's matrix into camera space and the corners are offset there, so
 * rotating the object moves the centres but never tilts the squares.
 */
#include "engine/render/ParticleRenderer.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderColor.h"
#include "engine/render/RenderView.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

void ParticleRenderer::CollectDraws(const RenderView& view, DrawList& list) {
  if (particles.empty() || !view.Sees(gameObject())) return;
  const Matrix4x4 toCamera = view.worldToCamera * transform().localToWorldMatrix();
  // One sort key, from the object's origin, serves the whole batch; particles are not depth-sorted
  // among themselves.
  list.Begin({sortingOrder, toCamera.MultiplyPoint3x4({}).z, 0, 0}, texture.get());
  const float scale = transform().lossyScale().x;
  for (const Particle& p : particles) {
    const Vector3 centre = toCamera.MultiplyPoint3x4(p.position);
    // Half the side: size 2 under an x scale of 3 gives 3.
    const float h = p.size * scale * 0.5f;
    const Color32 c = Color32::FromColor(p.color);
    // Camera space is y up; the corners go round from the bottom left.
    const Vector3 corners[4] = {centre + Vector3{-h, -h, 0}, centre + Vector3{-h, h, 0},
                                centre + Vector3{h, h, 0}, centre + Vector3{h, -h, 0}};
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    int index[4];
    bool ok = true;
    for (int i = 0; ok && i < 4; ++i) {
      float x = 0;
      float y = 0;
      // One corner beyond the near or far plane drops the whole square; vertices already added
      // stay unreferenced.
      ok = view.CameraToPixels(corners[i], x, y);
      if (ok) index[i] = list.AddVertex(MakeVertex(x, y, c, uv[i][0], uv[i][1]));
    }
    if (ok) list.AddQuad(index[0], index[1], index[2], index[3]);
  }
}

}  // namespace engine
