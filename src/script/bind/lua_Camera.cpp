#include "engine/render/Camera.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
void BindCamera(lua_State* L, ScriptContext& context) {
  using engine::Camera;
  luabind::Class<Camera>(L, "Camera", "Component", context.upvalue())
      .Field<&Camera::orthographic>("orthographic")
      .Field<&Camera::orthographicSize>("orthographicSize")
      .Field<&Camera::fieldOfView>("fieldOfView")
      .Field<&Camera::nearClipPlane>("nearClipPlane")
      .Field<&Camera::farClipPlane>("farClipPlane")
      .Field<&Camera::depth>("depth");
}

}  // namespace script
