#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"

namespace engine {

// The one instance of a component type: the kept instance while it is alive, else one found
// among the active objects of the loaded scenes, else a new object named after the type that
// carries it. The instance's object always survives scene loads.
template <class T>
class ComponentSingleton {
 public:
  static T& Get(Engine& engine) {
    if (T* kept = instance_.get(); kept != nullptr && &kept->engine() == &engine) return *kept;
    T* found = nullptr;
    engine.scenes().ForEachRoot([&](GameObject& root) {
      if (found == nullptr) found = root.GetComponentInChildren<T>();
    });
    if (found == nullptr) {
      auto object = GameObject::Create(engine, std::string(T::kTypeName));
      found = &object->template AddComponent<T>();
    }
    engine.scenes().DontDestroyOnLoad(found->gameObject());
    instance_ = Ref<T>(found);
    return *found;
  }
  static bool Exists() { return static_cast<bool>(instance_); }

 private:
  static inline Ref<T> instance_;
};

}  // namespace engine
