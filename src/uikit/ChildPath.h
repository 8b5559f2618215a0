#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace uikit {

// Links configured in templates name an object below the owner by a path of names ("a/b", "."
// for the owner itself), since the linked object may not exist yet when the field is set. The
// link is looked up once, on first use; a path that names nothing leaves it empty.
template <class T>
T* ResolveChildPath(engine::Component& owner, engine::Ref<T>& ref, std::string& path) {
  if (!ref && !path.empty()) {
    engine::Transform* t = path == "." ? &owner.transform() : owner.transform().Find(path);
    if (t != nullptr) ref = engine::Ref<T>(t->gameObject().GetComponent<T>());
    path.clear();
  }
  return ref.get();
}

}  // namespace uikit
