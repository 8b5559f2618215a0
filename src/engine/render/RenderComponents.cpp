#include "engine/render/RenderComponents.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/Animation.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {

// A colour as [r, g, b] or [r, g, b, a].
std::string ReadColor(const nlohmann::json& value, Color& out) {
  if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
    return "a colour must be an array of three or four numbers";
  }
  for (const auto& channel : value)
    if (!channel.is_number()) return "a colour must be an array of three or four numbers";
  out = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
         value.size() == 4 ? value[3].get<float>() : 1.0f};
  return {};
}

}  // namespace

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<LineRenderer>()
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("startColor", [](LineRenderer& line, const nlohmann::json& v) {
        return ReadColor(v, line.startColor);
      })
      .Field("endColor", [](LineRenderer& line, const nlohmann::json& v) {
        return ReadColor(v, line.endColor);
      });
  registry.Register<MeshFilter>();
  registry.Register<MeshRenderer>().Field("sortingOrder", &MeshRenderer::sortingOrder);
  registry.Register<ParticleRenderer>().Field("sortingOrder", &ParticleRenderer::sortingOrder);
  registry.Register<Animation>().Field("clips", [](Animation& animation, const nlohmann::json& v) {
    if (!v.is_array()) return std::string("clips must be an array of names");
    for (const auto& name : v) {
      if (!name.is_string()) return std::string("clips must be an array of names");
    }
    for (const auto& name : v) animation.AddClip(name.get<std::string>());
    return std::string();
  });
}

}  // namespace engine
