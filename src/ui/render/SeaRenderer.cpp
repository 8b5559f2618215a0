/*
 * Makes a flat grid mesh in code and hands it, with a material, to the object's renderer and
 * filter. Start() first fills in whichever of the renderer, filter, material and mesh were not
 * set, then links them, builds the mesh and sets the colour. A size or wave setting changed later
 * shows only after another BuildMesh().
 */
#include "ui/render/SeaRenderer.h"

#include <algorithm>

#include "engine/render/BuiltinShaders.h"
#include "engine/scene/GameObject.h"

namespace ui {

void SeaRenderer::BuildMesh(engine::Mesh& mesh) const {
  mesh.Clear();
  // A negative size counts as 0 and leaves the mesh empty.
  const int cw = std::max(seaWidth, 0);
  const int ch = std::max(seaHeight, 0);
  // Half the grid's extent, which centres it: 30 x 15 cells give 1500 and 750.
  const float e = static_cast<float>(cw * 100 / 2);
  const float f = static_cast<float>(ch * 100 / 2);
  const std::size_t cells = static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch);
  mesh.vertices.resize(cells * 4);
  mesh.colors.resize(cells * 4);
  mesh.triangles.resize(cells * 6);
  for (int i = 0; i < cw; ++i) {
    for (int j = 0; j < ch; ++j) {
      const std::size_t cell = static_cast<std::size_t>(i) * ch + j;
      const int k = static_cast<int>(cell * 4);
      const float x = 100.0f * i - e;
      const float y = 100.0f * j - f;
      mesh.vertices[k] = {x, y, 0};
      mesh.vertices[k + 1] = {x + 100, y, 0};
      mesh.vertices[k + 2] = {x + 100, y + 100, 0};
      mesh.vertices[k + 3] = {x, y + 100, 0};
      const int t[6] = {k, k + 2, k + 1, k, k + 3, k + 2};
      std::copy(t, t + 6, mesh.triangles.begin() + static_cast<std::ptrdiff_t>(cell * 6));
      // The top edge of a row has the alpha of the next row's bottom edge, so the fade has no
      // steps: with 15 rows and 0.03 it runs from 0.55 at the bottom to 1 at the top.
      const float low = 1 - seaAttenuation * static_cast<float>(ch - j);
      const float high = 1 - seaAttenuation * static_cast<float>(ch - j - 1);
      const engine::Color wave{seaWaveAmplitude, 63.0f / 255.0f, seaWaveM, 1};
      for (int v = 0; v < 4; ++v) {
        mesh.colors[k + v] = wave;
        mesh.colors[k + v].a = v < 2 ? low : high;
      }
    }
  }
}

void SeaRenderer::Start() {
  if (!seaMeshRenderer) {
    auto* r = gameObject().GetComponent<engine::MeshRenderer>();
    seaMeshRenderer = r != nullptr ? r : &gameObject().AddComponent<engine::MeshRenderer>();
  }
  if (!seaMeshFilter) {
    auto* mf = gameObject().GetComponent<engine::MeshFilter>();
    seaMeshFilter = mf != nullptr ? mf : &gameObject().AddComponent<engine::MeshFilter>();
  }
  if (!seaMaterial) {
    seaMaterial = std::make_shared<engine::Material>("sea");
    seaMaterial->shader = std::string(engine::shaders::kSea);
  }
  seaMeshRenderer->setSharedMaterial(seaMaterial);
  if (!seaMesh) seaMesh = std::make_shared<engine::Mesh>("seaMesh");
  seaMeshFilter->mesh = seaMesh;
  BuildMesh(*seaMesh);
  seaMaterial->SetColor("_SeaColor", seaColor);
}

}  // namespace ui
