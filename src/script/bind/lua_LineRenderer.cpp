/*
 * Exposes the line renderer component to Lua as "LineRenderer". The point count goes through a
 * getter and setter and single points through SetPosition and GetPosition, while widths, colours
 * and the world-space flag are bound straight to the data members.
 */
#include "engine/render/LineRenderer.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {

void BindLineRenderer(lua_State* L, ScriptContext& context) {
  using engine::LineRenderer;
  luabind::Class<LineRenderer>(L, "LineRenderer", "Component", context.upvalue())
      .Property("positionCount", luabind::Fn<&LineRenderer::positionCount>,
                luabind::Fn<&LineRenderer::setPositionCount>)
      .Method("SetPosition", luabind::Fn<&LineRenderer::SetPosition>)
      .Method("GetPosition", luabind::Fn<&LineRenderer::GetPosition>)
      .Field<&LineRenderer::startWidth>("startWidth")
      .Field<&LineRenderer::endWidth>("endWidth")
      .Field<&LineRenderer::startColor>("startColor")
      .Field<&LineRenderer::endColor>("endColor")
      .Field<&LineRenderer::useWorldSpace>("useWorldSpace");
}

}  // namespace script
