#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace mapeditor {

// Links of a component to objects of its scene, configured in templates by path (a path of
// names below the owner, "." for the owner itself) and resolved once the tree is built. A link
// to a GameObject takes the object itself, any other link the first component of its type
// there. The pending links hold no pointer into their owner, so a copy of the owner copies them.
class SceneLinks {
 public:
  template <class C, class T>
  void Add(std::string path, engine::Ref<T> C::*member) {
    pending_.push_back({std::move(path), [member](engine::Component& owner, engine::GameObject& go) {
                          engine::Ref<T>& target = static_cast<C&>(owner).*member;
                          if constexpr (std::is_same_v<T, engine::GameObject>) {
                            target = engine::Ref<T>(&go);
                            return true;
                          } else {
                            T* found = go.GetComponent<T>();
                            if (found != nullptr) target = engine::Ref<T>(found);
                            return found != nullptr;
                          }
                        }});
  }
  // A link into a list member (an entry per index).
  template <class C, class T>
  void Add(std::string path, std::vector<engine::Ref<T>> C::*member, std::size_t index) {
    pending_.push_back({std::move(path), [member, index](engine::Component& owner,
                                                         engine::GameObject& go) {
                          auto& list = static_cast<C&>(owner).*member;
                          if (index >= list.size()) return false;
                          list[index] = engine::Ref<T>(&go);
                          return true;
                        }});
  }

  // Resolves every pending link below the owner's object; a path that names nothing fitting is
  // logged with the owner's name and dropped.
  void Resolve(engine::Component& owner);

 private:
  struct Pending {
    std::string path;
    std::function<bool(engine::Component& owner, engine::GameObject& target)> set;
  };
  std::vector<Pending> pending_;
};

}  // namespace mapeditor
