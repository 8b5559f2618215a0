#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace engine {

// Weak handle to an engine object; reads empty once the object is destroyed or freed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(const std::shared_ptr<T>& p) : ptr_(p) {}  // NOLINT: implicit by design
  Ref(T* p) {                                    // NOLINT
    if (p != nullptr) ptr_ = std::static_pointer_cast<T>(p->self());
  }

  // The object if it is alive, else null.
  std::shared_ptr<T> lock() const {
    std::shared_ptr<T> p = ptr_.lock();
    if (p && p->destroyed()) return nullptr;
    return p;
  }
  T* get() const {
    T* p = ptr_.lock().get();  // the owner keeps it alive while it is not destroyed
    return (p != nullptr && !p->destroyed()) ? p : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  void reset() { ptr_.reset(); }

 private:
  std::weak_ptr<T> ptr_;
};

}  // namespace engine
