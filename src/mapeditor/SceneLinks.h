#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace mapeditor {

// Links of a component to objects of its scene, configured in templates by path (a path of
// names below the owner, "." for the owner itself) and resolved once the tree is built. A link
// to a GameObject takes the object itself, any other link the first component of its type
// there.
class SceneLinks {
 public:
  template <class T>
  void Add(std::string path, engine::Ref<T>* target) {
    pending_.push_back({std::move(path), [target](engine::GameObject& go) {
                          if constexpr (std::is_same_v<T, engine::GameObject>) {
                            *target = engine::Ref<T>(&go);
                            return true;
                          } else {
                            T* found = go.GetComponent<T>();
                            if (found != nullptr) *target = engine::Ref<T>(found);
                            return found != nullptr;
                          }
                        }});
  }

  // Resolves every pending link below `owner`; a path that names nothing fitting is logged
  // with the owner's name and dropped.
  void Resolve(engine::GameObject& owner);

 private:
  struct Pending {
    std::string path;
    std::function<bool(engine::GameObject&)> set;
  };
  std::vector<Pending> pending_;
};

}  // namespace mapeditor
