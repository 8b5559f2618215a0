#pragma once

namespace engine {

class Object;

// Destroys a scene object or a component after `gameSeconds` of game time (at once for 0 or
// less). The wait is owned by the target (a scene object's by its transform), so a target
// destroyed meanwhile is left alone. Other objects are ignored.
void DestroyAfter(Object& target, double gameSeconds);

}  // namespace engine
