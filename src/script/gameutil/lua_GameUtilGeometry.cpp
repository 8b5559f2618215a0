/*
 * Implements the GameUtil functions for ray casts, camera movement, vector arithmetic and object
 * comparison. The ray functions build a ray from a camera and either hand each hit to a script
 * callback or return it. The camera movement functions go through GroundHit, which depends on the
 * ray length and ground mask shared in GameLuaInterface, so SetCameraRayLength affects them all.
 * Functions with typed parameters are wrapped by luabind::Fn, and those that read the Lua stack
 * themselves by luabind::Guarded; the pointers at the end are what other code registers.
 */
#include "script/gameutil/lua_GameUtilGeometry.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Layers.h"
#include "luabind/Args.h"
#include "luabind/Bind.h"
#include "luabind/Guarded.h"
#include "luabind/Objects.h"
#include "luabind/ScriptCallbackRef.h"
#include "luabind/ScriptError.h"
#include "luabind/ScriptVectors.h"
#include "script/gameutil/GameLuaInterface.h"
#include "script/ScriptContext.h"
#include "uikit/UILabel.h"
#include "uikit/UIPanel.h"

namespace script {

// The layer is looked up on the first call only and the mask is kept for the rest of the run, so
// the layer names must be set up before any ground ray is cast. A layer numbered 8 would give the
// mask 256.
std::uint32_t GameLuaInterface::m_landLayer() {
  // The shift count is taken modulo 32, so a missing layer (-1) gives bit 31.
  static const std::uint32_t mask = 1u << (engine::Layers::NameToLayer("Plane") & 31);
  return mask;
}

namespace gameutil {
namespace {

using engine::Vector2;
using engine::Vector3;
using G = GameLuaInterface;

constexpr int kIgnoreRaycastLayer = 2;

// Scripts pass a layer number, not a mask, so one call tests a single layer: 8 gives 0x100.
// Masking with 31 keeps the shift within the 32 bits, so 33 wraps round to layer 1.
std::uint32_t LayerMask(lua_State* L, int index) {
  return 1u << (luabind::ReadInteger<int>(L, index) & 31);
}
float ReadDistance(lua_State* L, int index) {
  return static_cast<float>(luabind::ReadInteger<int>(L, index));
}

// Casts the ray and, on a hit, calls the callback with the collider and the point.
bool RayWithCallback(lua_State* L, const engine::Ray& ray, float distance, std::uint32_t mask,
                     int callbackIndex) {
  const auto callback = luabind::ScriptCallbackRef::FromValue(L, callbackIndex);
  const auto hit = ScriptContext::From(L).engine().physics().Raycast(ray, distance, mask, true);
  if (!hit) return false;
  // Both lambdas push onto the state that Call hands them, not onto the captured L. They capture
  // by reference, which works because the hit outlives the call.
  callback->Call([&](lua_State* S) { luabind::PushObject(S, hit->collider); },
                 [&](lua_State* S) { luabind::PushVector3(S, hit->point); });
  return true;
}

// Stack: camera, distance, layer number, callback. The ray goes through the current pointer
// position, and the result is true when something was hit.
int RaycastByTouchImpl(lua_State* L) {
  const auto& camera = luabind::CheckObjectAs<engine::Camera>(L, 1);
  const Vector2 pointer = ScriptContext::From(L).engine().input().mousePosition();
  const engine::Ray ray = camera.ScreenPointToRay(engine::ToVector3(pointer));
  lua_pushboolean(L, RayWithCallback(L, ray, ReadDistance(L, 2), LayerMask(L, 3), 4));
  return 1;
}

// Stack: camera, distance, layer number, screen point, callback. The point comes before the
// callback, so the callback sits in slot 5 here and in slot 4 for RaycastByTouch.
int RaycastByScreenImpl(lua_State* L) {
  const auto& camera = luabind::CheckObjectAs<engine::Camera>(L, 1);
  Vector3 screen = luabind::ReadVector3(L, 4);
  // Only x and y choose the ray; whatever z the script left in the vector is dropped.
  screen.z = 0;
  lua_pushboolean(L, RayWithCallback(L, camera.ScreenPointToRay(screen), ReadDistance(L, 2),
                                     LayerMask(L, 3), 5));
  return 1;
}

// Takes the same stack as RaycastByScreen but with a viewport point, whose z is passed on
// unchanged.
int RaycastByViewportImpl(lua_State* L) {
  const auto& camera = luabind::CheckObjectAs<engine::Camera>(L, 1);
  const Vector3 viewport = luabind::ReadVector3(L, 4);
  lua_pushboolean(L, RayWithCallback(L, camera.ViewportPointToRay(viewport), ReadDistance(L, 2),
                                     LayerMask(L, 3), 5));
  return 1;
}

// The callback is called once per hit, in the order the physics query gives them.
int RaycastAllByScreenImpl(lua_State* L) {
  const auto& camera = luabind::CheckObjectAs<engine::Camera>(L, 1);
  Vector3 screen = luabind::ReadVector3(L, 4);
  screen.z = 0;
  const auto callback = luabind::ScriptCallbackRef::FromValue(L, 5);
  const auto hits = ScriptContext::From(L).engine().physics().RaycastAll(
      camera.ScreenPointToRay(screen), ReadDistance(L, 2), LayerMask(L, 3), true);
  // The query is complete before the first callback runs. With no hits the callback is not called,
  // and the script gets no return value either way.
  for (const engine::RaycastHit& hit : hits) {
    callback->Call([&](lua_State* S) { luabind::PushObject(S, hit.collider); },
                   [&](lua_State* S) { luabind::PushVector3(S, hit.point); });
  }
  return 0;
}

// A miss gives no value at all (not nil), as for the other ray functions without a callback.
luabind::OrNothing<engine::Collider*> RaycastIgnoreLayerByScreenImpl(ScriptContext& context,
                                                                    const engine::Camera& camera,
                                                                    Vector3 screen) {
  screen.z = 0;
  // The inverted mask is 0xFFFFFFFB: every layer except number 2, at unlimited distance.
  const auto hit = context.engine().physics().Raycast(camera.ScreenPointToRay(screen),
                                                      engine::Physics::kInfinity,
                                                      ~(1u << kIgnoreRaycastLayer), true);
  if (!hit) return {};
  return {hit->collider};
}

// Casts against the ground layer alone, at the shared ray length. An empty result means no ground
// within that length, which callers must handle before using the point.
std::optional<Vector3> GroundHit(engine::Engine& engine, const engine::Ray& ray) {
  const auto hit = engine.physics().Raycast(ray, G::m_rayLength, G::m_landLayer(), true);
  if (!hit) return std::nullopt;
  return hit->point;
}

luabind::OrNothing<Vector3> RaycastByDirectionImpl(ScriptContext& context, Vector3 origin,
                                                   Vector3 direction) {
  return {GroundHit(context.engine(), engine::Ray(origin, direction))};
}

// Changes shared state: the new length holds for every later ground ray until it is set again. The
// ray functions that take a distance argument are not affected.
void SetCameraRayLengthImpl(double length) {
  G::m_rayLength = static_cast<float>(length);
}

// The ground direction from the centre's ground point `g` to the ground under `viewport`, or
// zero when that ray misses or lands on `g`.
Vector3 GroundDirection(engine::Engine& engine, const engine::Camera& camera, Vector3 g,
                        Vector3 viewport) {
  const auto p = GroundHit(engine, camera.ViewportPointToRay(viewport));
  if (!p) return {};
  // With g at (0, 0, 0) and the hit at (3, 0, 4), the result is (0.6, 0, 0.8). The length test
  // avoids dividing by a length near zero when both rays land on the same spot.
  const Vector3 d = *p - g;
  return d.Magnitude() > 0.00001f ? d.Normalized() : Vector3{};
}

// Returns three values: the ground directions for growing viewport x and y, then the ground point
// at the centre. Without a main camera or ground at the centre it returns none. A direction that
// cannot be found is still pushed as a zero vector, so the count stays at three.
int GetMainCameraMoveDirectionImpl(lua_State* L) {
  engine::Engine& engine = ScriptContext::From(L).engine();
  const engine::Camera* camera = engine::Camera::main(engine);
  if (camera == nullptr) return 0;
  const auto g = GroundHit(engine, camera->ViewportPointToRay(G::m_screenCenterPos));
  if (!g) return 0;
  // The two probe points lie 0.1 from the default centre (0.5, 0.5), one along each axis. They are
  // fixed numbers and do not follow m_screenCenterPos if that is changed.
  luabind::PushVector3(L, GroundDirection(engine, *camera, *g, {0.6f, 0.5f, 0}));
  luabind::PushVector3(L, GroundDirection(engine, *camera, *g, {0.5f, 0.6f, 0}));
  luabind::PushVector3(L, *g);
  return 3;
}

// Finds where the camera should go for a pointer drag of (dx, dy) pixels, so that the ground seems
// to follow the pointer. It gives no value when there is no main camera or when either ground ray
// misses.
luabind::OrNothing<Vector3> GetMainCameraMovePositionImpl(ScriptContext& context, double dx,
                                                          double dy) {
  engine::Engine& engine = context.engine();
  const engine::Camera* camera = engine::Camera::main(engine);
  if (camera == nullptr) return {};
  const auto g = GroundHit(engine, camera->ViewportPointToRay(G::m_screenCenterPos));
  if (!g) return {};
  const float w = static_cast<float>(engine.screen().width());
  const float h = static_cast<float>(engine.screen().height());
  // Pixels become a fraction of the screen added to the centre: dx = 100 on a screen 1000 wide
  // gives viewport x 0.6.
  const Vector3 viewport{static_cast<float>(dx) / w + G::m_screenCenterPos.x,
                         static_cast<float>(dy) / h + G::m_screenCenterPos.y, 0};
  const auto p = GroundHit(engine, camera->ViewportPointToRay(viewport));
  if (!p) return {};
  const Vector3 k = camera->transform().position();
  const Vector3 toCamera = k - *g;
  const float m = toCamera.Magnitude();
  const Vector3 u = m > 0.00001f ? toCamera / m : Vector3{};
  // Shifts the ground point against the drag, then adds back the offset to the camera, so height
  // and viewing distance are kept on flat ground. With the camera at (0, 10, -10), g at the origin
  // and p at (2, 0, 0), the result is (-2, 10, -10).
  return {*g - (*p - *g) + u * m};
}

Vector3 WorldToViewportPointImpl(const engine::Camera& camera, Vector3 world) {
  return camera.WorldToViewportPoint(world);
}
Vector3 WorldToScreenPointImpl(const engine::Camera& camera, Vector3 world) {
  return camera.WorldToScreenPoint(world);
}
std::optional<Vector3> WorldToCameraImpl(ScriptContext& context, Vector3 direction) {
  const engine::Camera* camera = engine::Camera::main(context.engine());
  if (camera == nullptr) return std::nullopt;
  return camera->worldToCameraMatrix().MultiplyVector(direction);
}
std::optional<Vector3> CameraToWorldImpl(ScriptContext& context, Vector3 direction) {
  const engine::Camera* camera = engine::Camera::main(context.engine());
  if (camera == nullptr) return std::nullopt;
  return camera->cameraToWorldMatrix().MultiplyVector(direction);
}

// Rotates the point about an axis through the origin. To turn about another pivot, subtract the
// pivot first and add it back afterwards.
Vector3 AngleAxisImpl(double angle, Vector3 axis, Vector3 point) {
  return engine::Quaternion::AngleAxis(static_cast<float>(angle), axis) * point;
}
float Vector3AngleImpl(Vector3 a, Vector3 b) {
  return Vector3::Angle(a, b);
}
float Vector2AngleImpl(Vector2 a, Vector2 b) {
  return Vector2::Angle(a, b);
}
float Vector2SignedAngleImpl(Vector2 a, Vector2 b) {
  return Vector2::SignedAngle(a, b);
}
float Vector2DistanceImpl(Vector2 a, Vector2 b) {
  return Vector2::Distance(a, b);
}
float DistanceImpl(Vector3 a, Vector3 b) {
  return Vector3::Distance(a, b);
}
// Leaves out y, so height differences do not count: (0, 5, 0) and (3, 9, 4) are 5 apart here, but
// about 6.4 apart in full 3D.
float DistanceHImpl(Vector3 a, Vector3 b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}
Vector3 LerpImpl(Vector3 a, Vector3 b, double t) {
  return Vector3::Lerp(a, b, static_cast<float>(t));
}

// Writes the colour to this renderer's property block and leaves its color field and shared
// material untouched.
void SetSpriteRendererColorImpl(engine::SpriteRenderer& renderer, double r, double g, double b,
                                double a) {
  renderer.propertyBlock.SetColor(
      "_Color", engine::Color(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                              static_cast<float>(a)));
}
void SetClipRegionImpl(uikit::UIPanel& panel, int x, int y, int width, int height) {
  panel.baseClipRegion = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                          static_cast<float>(height)};
}
std::string GetUrlAtPositionImpl(const uikit::UILabel& label, Vector3 world) {
  return label.GetUrlAtPosition(world);
}

// Both arguments must be registered userdata; the error is the script's traceback.
int IsSameSceneObjectImpl(lua_State* L) {
  const auto& objects = luabind::LuaState::From(L)->objects();
  const auto* a = lua_isuserdata(L, 1) ? objects.Find(lua_touserdata(L, 1)) : nullptr;
  const auto* b = lua_isuserdata(L, 2) ? objects.Find(lua_touserdata(L, 2)) : nullptr;
  if (a == nullptr || b == nullptr) throw luabind::ScriptError("Lua traceback:", true);
  // Two wrappers that both have an engine object are compared by the engine's own equality. If
  // either has none, they match only when they hold the same pointer.
  const bool same = a->object != nullptr && b->object != nullptr
                        ? engine::EngineEquals(a->object, b->object)
                        : a->hold.get() == b->hold.get();
  lua_pushboolean(L, same);
  return 1;
}

// The last two arguments as host objects, compared by identity: plain numbers, strings and
// booleans stand for fresh values, so only two nils or the same object are equal.
int EqualsImpl(lua_State* L) {
  // Counting from the top lets a call with extra leading arguments work: with three arguments,
  // slots 2 and 3 are compared.
  const int top = lua_gettop(L);
  const auto* a = luabind::ReadObject(L, top - 1);
  const auto* b = luabind::ReadObject(L, top);
  bool same = false;
  if (a != nullptr && b != nullptr) {
    same = a->hold.get() == b->hold.get();
  } else if (a == nullptr && b == nullptr) {
    // A null from ReadObject does not prove that the argument was nil, so the slots are checked
    // again: two nils give true, while 1 and 1 give false.
    same = lua_isnoneornil(L, top - 1) && lua_isnoneornil(L, top);
  }
  lua_pushboolean(L, same);
  return 1;
}

}  // namespace

// A const at namespace scope is private to its source file unless an earlier declaration says
// extern, so a new entry here also needs an extern declaration in the header.
const lua_CFunction SetSpriteRendererColor = luabind::Fn<&SetSpriteRendererColorImpl>;
const lua_CFunction WorldToViewportPoint = luabind::Fn<&WorldToViewportPointImpl>;
const lua_CFunction WorldToScreenPoint = luabind::Fn<&WorldToScreenPointImpl>;
const lua_CFunction RaycastByTouch = &luabind::Guarded<&RaycastByTouchImpl>;
const lua_CFunction RaycastByScreen = &luabind::Guarded<&RaycastByScreenImpl>;
const lua_CFunction RaycastAllByScreen = &luabind::Guarded<&RaycastAllByScreenImpl>;
const lua_CFunction RaycastIgnoreLayerByScreen = luabind::Fn<&RaycastIgnoreLayerByScreenImpl>;
const lua_CFunction RaycastByViewport = &luabind::Guarded<&RaycastByViewportImpl>;
const lua_CFunction RaycastByDirection = luabind::Fn<&RaycastByDirectionImpl>;
const lua_CFunction SetCameraRayLength = luabind::Fn<&SetCameraRayLengthImpl>;
const lua_CFunction GetMainCameraMoveDirection = &luabind::Guarded<&GetMainCameraMoveDirectionImpl>;
const lua_CFunction GetMainCameraMovePosition = luabind::Fn<&GetMainCameraMovePositionImpl>;
const lua_CFunction AngleAxis = luabind::Fn<&AngleAxisImpl>;
const lua_CFunction Vector3Angle = luabind::Fn<&Vector3AngleImpl>;
const lua_CFunction Vector2Angle = luabind::Fn<&Vector2AngleImpl>;
const lua_CFunction Vector2SignedAngle = luabind::Fn<&Vector2SignedAngleImpl>;
const lua_CFunction Vector2Distance = luabind::Fn<&Vector2DistanceImpl>;
const lua_CFunction Distance = luabind::Fn<&DistanceImpl>;
const lua_CFunction DistanceH = luabind::Fn<&DistanceHImpl>;
const lua_CFunction Lerp = luabind::Fn<&LerpImpl>;
const lua_CFunction WorldToCamera = luabind::Fn<&WorldToCameraImpl>;
const lua_CFunction CameraToWorld = luabind::Fn<&CameraToWorldImpl>;
const lua_CFunction IsSameSceneObject = &luabind::Guarded<&IsSameSceneObjectImpl>;
const lua_CFunction Equals = &luabind::Guarded<&EqualsImpl>;
const lua_CFunction SetClipRegion = luabind::Fn<&SetClipRegionImpl>;
const lua_CFunction GetUrlAtPosition = luabind::Fn<&GetUrlAtPositionImpl>;

}  // namespace gameutil
}  // namespace script
