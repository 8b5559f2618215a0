/*
 * Gives scripts the camera: the main one as a static property, the projection settings as plain
 * fields, and conversions between screen, viewport and world points. Most members bind straight to
 * Camera. Two need a function here: main takes the engine from the ScriptContext, and
 * ScreenPointToRay must turn its result into a Lua table.
 */
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "script/bind/RayTables.h"

namespace script {
namespace {

using engine::Camera;

Camera* MainCamera(ScriptContext& context) { return Camera::main(context.engine()); }

// Works on the Lua stack because a ray leaves as the table PushRay builds, not as a bound object.
// The camera is argument 1 and the screen point argument 2.
int CameraScreenRay(lua_State* L) {
  const Camera& camera = luabind::CheckObjectAs<Camera>(L, 1);
  PushRay(L, camera.ScreenPointToRay(luabind::ReadVector3(L, 2)));
  return 1;
}

}  // namespace

void BindCamera(lua_State* L, ScriptContext& context) {
  luabind::Class<Camera>(L, "Camera", "Component", context.upvalue())
      .StaticProperty("main", luabind::Fn<&MainCamera>)
      .Field<&Camera::orthographic>("orthographic")
      .Field<&Camera::orthographicSize>("orthographicSize")
      .Field<&Camera::fieldOfView>("fieldOfView")
      .Field<&Camera::nearClipPlane>("nearClipPlane")
      .Field<&Camera::farClipPlane>("farClipPlane")
      .Field<&Camera::depth>("depth")
      .Property("aspect", luabind::Fn<&Camera::aspect>)
      .Method("ScreenToWorldPoint", luabind::Fn<&Camera::ScreenToWorldPoint>)
      .Method("WorldToScreenPoint", luabind::Fn<&Camera::WorldToScreenPoint>)
      .Method("ScreenToViewportPoint", luabind::Fn<&Camera::ScreenToViewportPoint>)
      .Method("ViewportToScreenPoint", luabind::Fn<&Camera::ViewportToScreenPoint>)
      .Method("WorldToViewportPoint", luabind::Fn<&Camera::WorldToViewportPoint>)
      .Method("ViewportToWorldPoint", luabind::Fn<&Camera::ViewportToWorldPoint>)
      .Method("ScreenPointToRay", luabind::Guarded<&CameraScreenRay>);
}

}  // namespace script
