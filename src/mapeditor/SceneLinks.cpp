/*
 * Turns stored link paths into references, calling each link's own setter with the object found.
 */
#include "mapeditor/SceneLinks.h"

#include "engine/log/Log.h"

namespace mapeditor {

void SceneLinks::Resolve(engine::Component& owner) {
  if (pending_.empty()) return;
  engine::Transform& from = owner.gameObject().transform();
  for (const Pending& link : pending_) {
    engine::Transform* t = link.path == "." ? &from : from.Find(link.path);
    if (t == nullptr || !link.set(owner, t->gameObject()))
      engine::Log::Error(owner.gameObject().name() + ": no object fits the link " + link.path);
  }
  // Failed links are cleared too, so another Resolve does nothing until Add queues new ones.
  pending_.clear();
}

}  // namespace mapeditor
