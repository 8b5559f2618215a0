#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace uikit {

// Links configured in templates name an object below the owner by a path of names ("a/b", "."
// for the owner itself), since the linked object may not exist yet when the field is set. The
// link is looked up on use until it is found.
template <class T>
T* ResolveChildPath(engine::Component& owner, engine::Ref<T>& ref, std::string& path) {
  if (!ref && !path.empty()) {
    engine::Transform* t = path == "." ? &owner.transform() : owner.transform().Find(path);
    T* found = t != nullptr ? t->gameObject().GetComponent<T>() : nullptr;
    if (found != nullptr) {
      ref = engine::Ref<T>(found);
      path.clear();
    }
  }
  return ref.get();
}

}  // namespace uikit
