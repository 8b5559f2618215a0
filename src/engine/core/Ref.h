#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace engine {

// Weak handle to an engine object; reads empty once the object is destroyed or freed.
// Engine objects live on the main thread, so a handle that has not expired points at a live
// object: reading it needs no lock of the shared count, only the object's destroyed flag.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(const std::shared_ptr<T>& p) : ptr_(p), raw_(p.get()) {}  // NOLINT: implicit by design
  Ref(T* p) {                                                    // NOLINT
    if (p == nullptr) return;
    const std::shared_ptr<T> held = std::static_pointer_cast<T>(p->self());
    ptr_ = held;
    raw_ = held.get();
  }

  // The object if it is alive, else null.
  std::shared_ptr<T> lock() const {
    std::shared_ptr<T> p = ptr_.lock();
    if (p && p->destroyed()) return nullptr;
    return p;
  }
  T* get() const {
    return (raw_ != nullptr && !ptr_.expired() && !raw_->destroyed()) ? raw_ : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  void reset() {
    ptr_.reset();
    raw_ = nullptr;
  }

 private:
  std::weak_ptr<T> ptr_;
  T* raw_ = nullptr;  // what ptr_ points at; read only while ptr_ has not expired
};

}  // namespace engine
