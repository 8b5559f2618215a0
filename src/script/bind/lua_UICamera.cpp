/*
 * Exposes uikit::UICamera and its input state to Lua. Hovered and selected objects are looked up
 * for the context's engine, while the current camera and touch come from static calls without one.
 * The touch is built by hand as a Lua table, and the two input switches are plain fields.
 */
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "uikit/UICamera.h"

namespace script {
namespace {

using uikit::UICamera;

engine::GameObject* HoveredObject(ScriptContext& c) { return UICamera::hoveredObject(c.engine()); }
engine::GameObject* SelectedObject(ScriptContext& c) { return UICamera::selectedObject(c.engine()); }
UICamera* CurrentUICamera() { return UICamera::currentCamera(); }

// The touch being handled while a UI event is delivered, else nil: {fingerId (-1 the mouse),
// position, delta, totalDelta, current, pressed, dragged (objects or nil)}.
int CurrentUITouch(lua_State* L) {
  // The pointer is used only within this call; the script gets a new table on each read, so the
  // fingerId it stored does not follow later touches.
  const UICamera::Touch* touch = UICamera::currentTouch();
  if (touch == nullptr) {
    lua_pushnil(L);
    return 1;
  }
  // Reserves seven hash slots, one for each field set below, so the table need not grow.
  lua_createtable(L, 0, 7);
  lua_pushinteger(L, touch->id);
  // The pushed value is on top and the table just under it, at -2. lua_setfield pops the value,
  // which puts the table back on top for the next pair.
  lua_setfield(L, -2, "fingerId");
  luabind::PushVector2(L, touch->pos);
  lua_setfield(L, -2, "position");
  luabind::PushVector2(L, touch->delta);
  lua_setfield(L, -2, "delta");
  luabind::PushVector2(L, touch->totalDelta);
  lua_setfield(L, -2, "totalDelta");
  // Storing nil in a Lua table leaves the key absent, so an object field that is nil does not show
  // up in pairs.
  luabind::PushObject(L, touch->current.get());
  lua_setfield(L, -2, "current");
  luabind::PushObject(L, touch->pressed.get());
  lua_setfield(L, -2, "pressed");
  luabind::PushObject(L, touch->dragged.get());
  lua_setfield(L, -2, "dragged");
  return 1;
}

}  // namespace

void BindUICamera(lua_State* L, ScriptContext& context) {
  luabind::Class<UICamera>(L, "UICamera", "Component", context.upvalue())
      .StaticProperty("hoveredObject", luabind::Fn<&HoveredObject>)
      .StaticProperty("selectedObject", luabind::Fn<&SelectedObject>)
      .StaticProperty("currentCamera", luabind::Fn<&CurrentUICamera>)
      .StaticProperty("currentTouch", luabind::Guarded<&CurrentUITouch>)
      .Property("cachedCamera", luabind::Fn<&UICamera::cachedCamera>)
      .Field<&UICamera::useMouse>("useMouse")
      .Field<&UICamera::useTouch>("useTouch");
}

}  // namespace script
