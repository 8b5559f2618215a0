/*
 * Gives scripts the state of mouse, touches and keyboard, read from the engine's Input through
 * InputOf. Mouse and text queries are plain functions bound with Fn. Key queries accept a name or
 * a number and touches are returned as a table, so these work on the Lua stack and are bound with
 * Guarded.
 */
#include <cctype>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"

namespace script {
namespace {

using engine::Input;

const Input& InputOf(ScriptContext& c) { return c.engine().input(); }

// A key by its name ("Space", "A", "Escape"; a first letter in lower case is accepted: "space")
// or its number; none for anything else.
std::optional<engine::KeyCode> ReadKeyArg(lua_State* L, int index) {
  // lua_type is used because lua_isnumber also accepts numeric text: the string "1" must be looked
  // up as a name, while the number 1 is cast to a key directly.
  if (lua_type(L, index) == LUA_TNUMBER) return static_cast<engine::KeyCode>(lua_tointeger(L, index));
  if (lua_type(L, index) != LUA_TSTRING) return std::nullopt;
  std::string name = lua_tostring(L, index);
  // The name is tried as given first. Only on a miss is its first letter raised, turning "space"
  // into "Space"; the other letters keep their case.
  if (auto key = engine::KeyCodeFromName(name)) return key;
  if (name.empty()) return std::nullopt;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, and a plain char may be negative.
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return engine::KeyCodeFromName(name);
}

// One body serves GetKey, GetKeyDown and GetKeyUp. The member function is a template argument, so
// each use is an ordinary Lua function that needs no extra state to know its query.
template <bool (Input::*State)(engine::KeyCode) const>
int KeyState(lua_State* L) {
  const auto key = ReadKeyArg(L, 1);
  // The test on key comes first, so an unrecognised key gives false and the empty optional is not
  // dereferenced.
  lua_pushboolean(L, key && (InputOf(ScriptContext::From(L)).*State)(*key));
  return 1;
}

engine::Vector3 MousePosition(ScriptContext& c) {
  const engine::Vector2 p = InputOf(c).mousePosition();
  // Widened to a Vector3 with z 0, so a script can pass it on where a 3D screen point is read, as
  // in the camera's ScreenPointToRay.
  return {p.x, p.y, 0};
}
bool MouseButton(ScriptContext& c, int button) { return InputOf(c).GetMouseButton(button); }
bool MouseButtonDown(ScriptContext& c, int button) { return InputOf(c).GetMouseButtonDown(button); }
bool MouseButtonUp(ScriptContext& c, int button) { return InputOf(c).GetMouseButtonUp(button); }
int TouchCount(ScriptContext& c) { return InputOf(c).touchCount(); }
std::string InputString(ScriptContext& c) { return InputOf(c).inputString(); }
bool AnyKeyDown(ScriptContext& c) { return InputOf(c).anyKeyDown(); }

// {fingerId, position, deltaPosition, phase (0 began, 1 moved, 2 stationary, 3 ended,
// 4 cancelled)}; an index out of range gives finger -1, cancelled.
int TouchTable(lua_State* L) {
  const engine::Touch touch = InputOf(ScriptContext::From(L)).GetTouch(luabind::ReadInteger<int>(L, 1));
  lua_createtable(L, 0, 4);
  lua_pushinteger(L, touch.fingerId);
  // lua_setfield pops the value it stores, so the table is on top again and -2 stays the right
  // index after each push below.
  lua_setfield(L, -2, "fingerId");
  luabind::PushVector2(L, touch.position);
  lua_setfield(L, -2, "position");
  luabind::PushVector2(L, touch.deltaPosition);
  lua_setfield(L, -2, "deltaPosition");
  lua_pushinteger(L, static_cast<int>(touch.phase));
  lua_setfield(L, -2, "phase");
  return 1;
}

}  // namespace

void BindInput(lua_State* L, ScriptContext& context) {
  luabind::Class<Input>(L, "Input", {}, context.upvalue())
      .StaticProperty("mousePosition", luabind::Fn<&MousePosition>)
      .StaticProperty("touchCount", luabind::Fn<&TouchCount>)
      .StaticProperty("inputString", luabind::Fn<&InputString>)
      .StaticProperty("anyKeyDown", luabind::Fn<&AnyKeyDown>)
      .Static("GetMouseButton", luabind::Fn<&MouseButton>)
      .Static("GetMouseButtonDown", luabind::Fn<&MouseButtonDown>)
      .Static("GetMouseButtonUp", luabind::Fn<&MouseButtonUp>)
      .Static("GetTouch", luabind::Guarded<&TouchTable>)
      .Static("GetKey", luabind::Guarded<&KeyState<&Input::GetKey>>)
      .Static("GetKeyDown", luabind::Guarded<&KeyState<&Input::GetKeyDown>>)
      .Static("GetKeyUp", luabind::Guarded<&KeyState<&Input::GetKeyUp>>);
}

}  // namespace script
