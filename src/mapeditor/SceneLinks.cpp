#include "mapeditor/SceneLinks.h"

#include "engine/log/Log.h"

namespace mapeditor {

void SceneLinks::Resolve(engine::GameObject& owner) {
  for (const Pending& link : pending_) {
    engine::Transform* t = link.path == "." ? &owner.transform() : owner.transform().Find(link.path);
    if (t == nullptr || !link.set(t->gameObject()))
      engine::Log::Error(owner.name() + ": no object fits the link " + link.path);
  }
  pending_.clear();
}

}  // namespace mapeditor
