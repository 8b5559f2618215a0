/*
 * Asks the scene system at start to keep this object.
 */
#include "host/ObjectDontDestroy.h"

#include "engine/core/Engine.h"

namespace host {

void ObjectDontDestroy::Start() { engine().scenes().DontDestroyOnLoad(gameObject()); }

}  // namespace host
