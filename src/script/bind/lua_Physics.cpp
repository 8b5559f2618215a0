/*
 * Offers ray casts against the physics world to Lua, as Raycast for one hit and RaycastAll for a
 * sorted list. Both are raw Lua functions, since their arguments are optional and the ray has two
 * forms. ReadRayQuery turns the stack into a RayQuery, the engine found through the script context
 * runs it, and PushHit converts hits for the script.
 */
#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "luabind/Class.h"
#include "script/bind/ClassBindings.h"
#include "script/bind/RayTables.h"

namespace script {
namespace {

// Every layer but 2, the layer of objects that rays ignore.
constexpr std::uint32_t kDefaultMask = ~(1u << 2);

struct RayQuery {
  engine::Ray ray;
  float distance;
  std::uint32_t mask;
};

// (ray | origin, direction) [, distance = unlimited [, layerMask]]
RayQuery ReadRayQuery(lua_State* L) {
  // ReadRay moves this past the ray: a single ray argument leaves 2, so the mask is at 3, while
  // origin and direction leave 3, with the mask at 4.
  int next = 1;
  const engine::Ray ray = ReadRay(L, 1, &next);
  const float distance =
      lua_isnumber(L, next) ? static_cast<float>(lua_tonumber(L, next)) : engine::Physics::kInfinity;
  // Read even when the distance is nil, so a script can pass nil, mask for an unlimited ray. A
  // mask of -1 becomes 0xFFFFFFFF, which includes layer 2.
  const std::uint32_t mask = lua_isnumber(L, next + 1)
                                 ? static_cast<std::uint32_t>(lua_tointeger(L, next + 1))
                                 : kDefaultMask;
  return {ray, distance, mask};
}

int PhysicsRaycast(lua_State* L) {
  const RayQuery q = ReadRayQuery(L);
  const auto hit = ScriptContext::From(L).engine().physics().Raycast(q.ray, q.distance, q.mask, true);
  if (!hit) {
    lua_pushnil(L);
  } else {
    PushHit(L, *hit);
  }
  return 1;
}

// Sorted nearest first.
int PhysicsRaycastAll(lua_State* L) {
  const RayQuery q = ReadRayQuery(L);
  auto hits = ScriptContext::From(L).engine().physics().RaycastAll(q.ray, q.distance, q.mask, true);
  std::stable_sort(hits.begin(), hits.end(),
                   [](const auto& a, const auto& b) { return a.distance < b.distance; });
  // With no hits the script gets an empty table, unlike Raycast, which gives nil.
  lua_createtable(L, static_cast<int>(hits.size()), 0);
  for (std::size_t i = 0; i < hits.size(); ++i) {
    PushHit(L, hits[i]);
    // Lua arrays start at 1, so hits[0] lands at key 1. The call pops the hit, leaving the table
    // on top for the next round.
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  return 1;
}

}  // namespace

void BindPhysics(lua_State* L, ScriptContext& context) {
  luabind::ClassBuilder physics(L, "Physics", {}, context.upvalue());
  physics.Function("Raycast", &luabind::Guarded<&PhysicsRaycast>);
  physics.Function("RaycastAll", &luabind::Guarded<&PhysicsRaycastAll>);
}

}  // namespace script
