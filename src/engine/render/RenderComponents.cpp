/*
 * Tells the component registry how to fill the render components from JSON and how to copy them.
 * Field readers written here return an empty string on success and a reason otherwise. Those that
 * read lists check or parse the whole value before touching the component, so a refused value
 * leaves it as it was.
 */
#include "engine/render/RenderComponents.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/Animation.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshDescription.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/resources/AssetFields.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonValues.h"

namespace engine {
namespace {

// A colour as [r, g, b] or [r, g, b, a].
std::string ReadColor(const nlohmann::json& value, Color& out) {
  if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
    return "a colour must be an array of three or four numbers";
  }
  // Checked before the conversions below, so that a wrong element gives this message and not an
  // exception.
  for (const auto& channel : value)
    if (!channel.is_number()) return "a colour must be an array of three or four numbers";
  // Three numbers give an opaque colour: [1, 0, 0] reads as (1, 0, 0, 1).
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
      })
      .Field("positions", [](LineRenderer& line, const nlohmann::json& v) -> std::string {
        if (!v.is_array()) return "positions must be an array of [x, y, z] points";
        // Parsed into a local list first, so a bad point halfway through leaves the line's present
        // points alone.
        std::vector<Vector3> points;
        try {
          for (const auto& point : v) points.push_back(point.get<Vector3>());
        } catch (const std::exception& e) {
          return std::string("positions: ") + e.what();
        }
        // The count has to be set before the points, since SetPosition ignores indices out of
        // range.
        line.setPositionCount(static_cast<int>(points.size()));
        for (std::size_t n = 0; n < points.size(); ++n)
          line.SetPosition(static_cast<int>(n), points[n]);
        return {};
      })
      .Copy(&LineRenderer::startColor)
      .Copy(&LineRenderer::endColor)
      .Copy([](const LineRenderer& from, LineRenderer& to, const CopyMap&) {
        // The points are private to the line, so they are copied through its methods, again with
        // the count first.
        to.setPositionCount(from.positionCount());
        for (int i = 0; i < from.positionCount(); ++i) to.SetPosition(i, from.GetPosition(i));
      });
  registry.Register<MeshFilter>()
      .Field("mesh",
             [](MeshFilter& filter, const nlohmann::json& v) -> std::string {
               std::string error;
               // A JSON null takes the mesh away without an error. Because null is a valid result
               // here, failure is told by the error text and not by the pointer.
               std::shared_ptr<Mesh> mesh = v.is_null() ? nullptr : MeshDescription::Build(v, error);
               if (!error.empty()) return error;
               filter.mesh = std::move(mesh);
               return {};
             })
      .Copy(&MeshFilter::mesh);
  // The material goes through the getter and setter rather than a plain member, as the setter also
  // marks it as not the renderer's own.
  registry.Register<MeshRenderer>()
      .Field("sortingOrder", &MeshRenderer::sortingOrder)
      .Field("sharedMaterial", AssetFields::SharedMaterial<MeshRenderer>(
                                   &MeshRenderer::sharedMaterial, &MeshRenderer::setSharedMaterial));
  registry.Register<ParticleRenderer>()
      .Field("sortingOrder", &ParticleRenderer::sortingOrder)
      .Field("particles", [](ParticleRenderer& r, const nlohmann::json& v) -> std::string {
        // [{"position": [x, y, z], "size": s, "color": [r, g, b, a]}, ...]; all or nothing.
        if (!v.is_array()) return "particles must be an array of objects";
        std::vector<ParticleRenderer::Particle> particles;
        try {
          for (const auto& p : v) {
            if (!p.is_object()) return "particles must be an array of objects";
            // Starts from the defaults, so members left out keep them: {"position": [1, 2, 3]}
            // gives a white particle of size 1.
            ParticleRenderer::Particle particle;
            if (p.contains("position")) particle.position = p["position"].get<Vector3>();
            if (p.contains("size")) particle.size = p["size"].get<float>();
            if (p.contains("color")) particle.color = p["color"].get<Color>();
            particles.push_back(particle);
          }
        } catch (const std::exception& e) {
          return std::string("particles: ") + e.what();
        }
        // Replaces the whole list, so an empty array removes the particles there were.
        r.particles = std::move(particles);
        return {};
      })
      .Copy(&ParticleRenderer::particles);
  registry.Register<SkeletonRenderer>();
  registry.Register<Animation>().Field("clips", [](Animation& animation, const nlohmann::json& v) {
    if (!v.is_array()) return std::string("clips must be an array of names");
    // A separate pass before adding: in ["run", 5] the 5 is found before "run" has been added.
    for (const auto& name : v) {
      if (!name.is_string()) return std::string("clips must be an array of names");
    }
    for (const auto& name : v) animation.AddClip(name.get<std::string>());
    return std::string();
  }).Copy([](const Animation& from, Animation& to, const CopyMap&) {
    // Only the names are carried over; the copy adds its clips by name, just as the field reader
    // does.
    for (const auto& name : from.stateNames()) to.AddClip(name);
  });
}

}  // namespace engine
