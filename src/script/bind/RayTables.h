#pragma once

#include <lua.hpp>

#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace script {

// Rays and hits as scripts see them: a ray is the table {origin = Vector3, direction = Vector3},
// a hit the table {collider = Collider, point = Vector3, normal = Vector3, distance = number}.
void PushRay(lua_State* L, const engine::Ray& ray);
void PushHit(lua_State* L, const engine::RaycastHit& hit);

// A ray from the arguments at `index`: a ray table (one argument) or an origin and a direction
// (two). Sets `next` to the index after them.
engine::Ray ReadRay(lua_State* L, int index, int* next);

}  // namespace script
