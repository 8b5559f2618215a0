/*
 * Maps an engine object's C++ runtime type to the ClassInfo it is pushed as. Registration fills
 * one process-wide table; lookup tries an exact match there, then a cache, and only then scans the
 * bound classes for the deepest one that holds the object. Both tables keep plain pointers, so a
 * ClassInfo must outlive them.
 */
#include "luabind/ClassInfo.h"

#include <map>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Object.h"

namespace luabind {
namespace {

struct RuntimeClassTables {
  std::unordered_map<std::type_index, const ClassInfo*> bound;
  // Unbound runtime types resolved to their nearest bound base (null: none), filled on first use.
  std::unordered_map<std::type_index, const ClassInfo*> resolved;
};

RuntimeClassTables& Tables() {
  static RuntimeClassTables tables;
  return tables;
}

// How many script bases stand above the class (bases not bound as engine classes end the chain).
int Depth(const ClassInfo& info, const std::map<std::string, const ClassInfo*>& byName) {
  int depth = 0;
  const ClassInfo* at = &info;
  // The cap of 64 ends the walk when bases form a cycle.
  while (depth < 64 && !at->base.empty()) {
    const auto it = byName.find(at->base);
    if (it == byName.end()) break;
    at = it->second;
    ++depth;
  }
  return depth;
}

const ClassInfo* NearestBoundBase(const engine::Object& object) {
  const auto& bound = Tables().bound;
  std::map<std::string, const ClassInfo*> byName;
  for (const auto& [type, info] : bound) byName[info->name] = info;
  const ClassInfo* best = nullptr;
  int bestDepth = -1;
  for (const auto& [name, info] : byName) {
    if (info->holds == nullptr || !info->holds(object)) continue;
    const int depth = Depth(*info, byName);
    // Strictly greater, so on equal depth the first name in map order stays; starting at -1 lets a
    // class without a base (depth 0) win when nothing deeper holds the object.
    if (depth > bestDepth) {
      best = info;
      bestDepth = depth;
    }
  }
  return best;
}

}  // namespace

void RecordRuntimeClass(const std::type_info& type, const ClassInfo& info) {
  Tables().bound[std::type_index(type)] = &info;
  // A new binding may be nearer than a cached answer, a cached null included.
  Tables().resolved.clear();
}

const ClassInfo* RuntimeClassOf(const engine::Object& object) {
  auto& tables = Tables();
  const std::type_index type(typeid(object));
  if (const auto it = tables.bound.find(type); it != tables.bound.end()) return it->second;
  if (const auto it = tables.resolved.find(type); it != tables.resolved.end()) return it->second;
  const ClassInfo* nearest = NearestBoundBase(object);
  tables.resolved.emplace(type, nearest);
  return nearest;
}

}  // namespace luabind
