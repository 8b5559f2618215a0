/*
 * Converts rays and raycast hits into Lua tables and reads rays back from script arguments.
 * PushRay and PushHit each leave one new table on the stack; ReadRay accepts such a ray table or
 * two separate vectors.
 */
#include "script/bind/RayTables.h"

#include "engine/physics/Collider.h"
#include "luabind/Objects.h"
#include "luabind/ScriptVectors.h"

namespace script {
namespace {

// The index must be absolute: the key is pushed before the lookup, which would shift a negative
// index. A plain vector table without an origin table gives false.
bool IsRayTable(lua_State* L, int index) {
  if (!lua_istable(L, index)) return false;
  lua_pushstring(L, "origin");
  lua_rawget(L, index);
  const bool ray = lua_istable(L, -1);
  lua_pop(L, 1);
  return ray;
}

}  // namespace

void PushRay(lua_State* L, const engine::Ray& ray) {
  lua_createtable(L, 0, 2);
  luabind::PushVector3(L, ray.origin());
  lua_setfield(L, -2, "origin");
  luabind::PushVector3(L, ray.direction());
  lua_setfield(L, -2, "direction");
}

void PushHit(lua_State* L, const engine::RaycastHit& hit) {
  lua_createtable(L, 0, 4);
  luabind::PushObject(L, hit.collider);
  lua_setfield(L, -2, "collider");
  luabind::PushVector3(L, hit.point);
  lua_setfield(L, -2, "point");
  luabind::PushVector3(L, hit.normal);
  lua_setfield(L, -2, "normal");
  lua_pushnumber(L, hit.distance);
  lua_setfield(L, -2, "distance");
}

// Sets next to the first argument after the ray: from index 2 it becomes 3 for a ray table and 4
// for an origin and a direction.
engine::Ray ReadRay(lua_State* L, int index, int* next) {
  if (IsRayTable(L, index)) {
    lua_pushstring(L, "origin");
    lua_rawget(L, index);
    const engine::Vector3 origin = luabind::ReadVector3(L, -1);
    lua_pushstring(L, "direction");
    lua_rawget(L, index);
    const engine::Vector3 direction = luabind::ReadVector3(L, -1);
    // Both vectors are already held as C++ values, so popping the two fields restores the stack.
    lua_pop(L, 2);
    *next = index + 1;
    return {origin, direction};
  }
  *next = index + 2;
  return {luabind::ReadVector3(L, index), luabind::ReadVector3(L, index + 1)};
}

}  // namespace script
