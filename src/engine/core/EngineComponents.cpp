/*
 * Registers seven component types, giving each a chain of named fields and, where needed, extra
 * copy steps. A field is tied to a member, to a setter, to an AssetFields helper or to a lambda
 * that takes the JSON value itself. Such a lambda returns an error message when it refuses the
 * value and an empty string once it has stored it. Copy entries name state to carry over between
 * components, as one member or as a getter and setter pair.
 */
#include "engine/core/EngineComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/events/EventSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/AssetFields.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonValues.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Register<Camera>()
      .Field("orthographic", &Camera::orthographic)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("rect", &Camera::rect)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("clearFlags", [](Camera& camera, const nlohmann::json& v) {
        // The type test must come first, since get<int> throws on a string or an object. A JSON 2
        // is accepted, while 0, 5 and 2.0 get the message, the last because it is a floating-point
        // number.
        if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 4)
          return std::string("clearFlags must be 1 (skybox), 2 (solid colour), 3 (depth) or 4 "
                             "(nothing)");
        camera.clearFlags = static_cast<Camera::ClearFlags>(v.get<int>());
        return std::string();
      })
      .Copy(&Camera::clearFlags);
  // Centre and size are written through setters, so the copy steps pair each getter with its
  // setter instead of naming a field.
  registry.Register<BoxCollider>()
      .Field("isTrigger", &BoxCollider::isTrigger)
      .Field("center", &BoxCollider::setCenter)
      .Field("size", &BoxCollider::setSize)
      .Copy(&BoxCollider::center, &BoxCollider::setCenter)
      .Copy(&BoxCollider::size, &BoxCollider::setSize);
  registry.Register<SphereCollider>()
      .Field("isTrigger", &SphereCollider::isTrigger)
      .Field("center", &SphereCollider::setCenter)
      .Field("radius", &SphereCollider::setRadius)
      .Copy(&SphereCollider::center, &SphereCollider::setCenter)
      .Copy(&SphereCollider::radius, &SphereCollider::setRadius);
  registry.Register<BoxCollider2D>()
      .Field("isTrigger", &BoxCollider2D::isTrigger)
      .Field("offset", &BoxCollider2D::offset)
      .Field("size", &BoxCollider2D::size);
  registry.Register<CircleCollider2D>()
      .Field("isTrigger", &CircleCollider2D::isTrigger)
      .Field("offset", &CircleCollider2D::offset)
      .Field("radius", &CircleCollider2D::radius);
  // The property block has a copy step but no field name, so this registration offers no way to
  // set it from JSON.
  registry.Register<SpriteRenderer>()
      .Field("color", &SpriteRenderer::color)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("sprite", AssetFields::Sprite<SpriteRenderer>(&SpriteRenderer::sprite))
      .Field("sharedMaterial",
             AssetFields::SharedMaterial<SpriteRenderer>(&SpriteRenderer::sharedMaterial))
      .Copy(&SpriteRenderer::propertyBlock);
  registry.Register<AudioSource>()
      .Field("loop", &AudioSource::loop)
      .Field("volume", [](AudioSource& source, const nlohmann::json& v) {
        // Integers and fractions both pass. The range is not checked here; the value goes to
        // setVolume as given.
        if (!v.is_number()) return std::string("volume must be a number");
        source.setVolume(v.get<float>());
        return std::string();
      })
      .Copy(&AudioSource::volume, &AudioSource::setVolume)
      .Copy(&AudioSource::clip);
  registry.Register<EventSystem>().Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

}  // namespace engine
