/*
 * Converts engine vectors, rectangles and colours to script values, and vectors and colours back.
 * Vectors and rectangles come from constructors defined by the scripts, while colours are plain
 * tables filled here. The readers fetch each component by a raw lookup that pops what it pushed,
 * and make the index absolute first because those pushes would shift a relative one.
 */
#include "luabind/ScriptVectors.h"

#include <initializer_list>
#include <utility>

namespace luabind {
namespace {

void CallCtor(lua_State* L, const char* ctor, std::initializer_list<float> values) {
  lua_checkstack(L, static_cast<int>(values.size()) + 2);
  lua_getfield(L, LUA_GLOBALSINDEX, ctor);
  for (float v : values) lua_pushnumber(L, v);
  lua_pcall(L, static_cast<int>(values.size()), 1, 0);
}

// Read raw: no script code (a metamethod) may run while a host function reads its arguments.
float Field(lua_State* L, int index, const char* name, float missing = 0) {
  if (!lua_istable(L, index)) return missing;
  lua_pushstring(L, name);
  // The key is on top by now, so a relative `index` would miss: -1 would name the key instead of
  // the table.
  lua_rawget(L, index);
  // lua_isnumber also accepts strings that convert to a number, so a field holding "2.5" reads as
  // 2.5.
  const float v = lua_isnumber(L, -1) ? static_cast<float>(lua_tonumber(L, -1)) : missing;
  lua_pop(L, 1);
  return v;
}

// Tells an absent field from one that holds 0, which `Field` with its default of 0 cannot do.
bool HasNumber(lua_State* L, int index, const char* name) {
  if (!lua_istable(L, index)) return false;
  lua_pushstring(L, name);
  lua_rawget(L, index);
  const bool has = lua_isnumber(L, -1) != 0;
  lua_pop(L, 1);
  return has;
}

// With five values on the stack, -1 becomes 5 and -2 becomes 4. Positive indices and
// pseudo-indices (LUA_REGISTRYINDEX and below) do not depend on the top and pass through
// unchanged.
int Absolute(lua_State* L, int index) {
  return (index < 0 && index > LUA_REGISTRYINDEX) ? lua_gettop(L) + index + 1 : index;
}

}  // namespace

void PushVector2(lua_State* L, engine::Vector2 v) { CallCtor(L, "_Vector2Ctor_", {v.x, v.y}); }
void PushVector3(lua_State* L, engine::Vector3 v) {
  CallCtor(L, "_Vector3Ctor_", {v.x, v.y, v.z});
}
void PushVector4(lua_State* L, engine::Vector4 v) {
  CallCtor(L, "_Vector4Ctor_", {v.x, v.y, v.z, v.w});
}
void PushRect(lua_State* L, const engine::Rect& r) {
  CallCtor(L, "_RectCtor_", {r.x, r.y, r.width, r.height});
}

engine::Vector2 ReadVector2(lua_State* L, int index) {
  index = Absolute(L, index);
  return {Field(L, index, "x"), Field(L, index, "y")};
}
engine::Vector3 ReadVector3(lua_State* L, int index) {
  index = Absolute(L, index);
  return {Field(L, index, "x"), Field(L, index, "y"), Field(L, index, "z")};
}
engine::Vector4 ReadVector4(lua_State* L, int index) {
  index = Absolute(L, index);
  return {Field(L, index, "x"), Field(L, index, "y"), Field(L, index, "z"), Field(L, index, "w")};
}

void PushColor(lua_State* L, const engine::Color& c) {
  lua_createtable(L, 0, 4);
  const std::pair<const char*, float> channels[] = {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}};
  for (const auto& [name, value] : channels) {
    lua_pushnumber(L, value);
    // The number is on top, so the table is at -2; setting the field pops the number and leaves
    // the table as the result.
    lua_setfield(L, -2, name);
  }
}
engine::Color ReadColor(lua_State* L, int index) {
  index = Absolute(L, index);
  // Older scripts pass colours as 4-vectors (x, y, z, w = r, g, b, a).
  if (!HasNumber(L, index, "r") && HasNumber(L, index, "x"))
    return {Field(L, index, "x"), Field(L, index, "y"), Field(L, index, "z"),
            Field(L, index, "w", 1)};
  // An empty table or a value that is no table also ends here and reads as opaque black (0, 0, 0,
  // 1).
  return {Field(L, index, "r"), Field(L, index, "g"), Field(L, index, "b"),
          Field(L, index, "a", 1)};
}

}  // namespace luabind
