#pragma once

#include <memory>

namespace services {

// Base of the plain (non-component) singletons: `class Foo : public Singleton<Foo>`.
// `Instance()` creates the object with its parameterless constructor on first use and calls its
// `Init()`; `Release()` forgets it without calling `Dispose()`, so the next `Instance()` makes a
// new one. A reference from `Instance()` is valid until `Release()`. Main thread only.
template <class T>
class Singleton {
 public:
  virtual ~Singleton() = default;

  static T& Instance() {
    if (!m_instance) {
      m_instance = std::make_unique<T>();
      m_instance->Init();
    }
    return *m_instance;
  }
  static void Release() { m_instance.reset(); }

  virtual void Init() {}
  virtual void Dispose() {}

 private:
  static inline std::unique_ptr<T> m_instance;
};

}  // namespace services
