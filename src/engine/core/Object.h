#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// Base of every engine object: an identity and a destroyed flag. Objects are held by shared
// ownership; destroying only marks and detaches, memory goes with the last holder.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Shared ownership of this object (objects embedded in another share their owner's).
  virtual std::shared_ptr<Object> self() { return shared_from_this(); }

  std::uint64_t instanceId() const { return id_; }
  bool destroyed() const { return destroyed_; }

 protected:
  void MarkDestroyed() { destroyed_ = true; }

 private:
  // Small on purpose: subclasses keep their per-frame flags beside the vtable pointer.
  std::uint64_t id_;
  bool destroyed_ = false;
};

// An object that is null or destroyed reads as absent.
inline bool IsAlive(const Object* o) { return o != nullptr && !o->destroyed(); }

// Engine object equality: the same object, or both absent.
inline bool EngineEquals(const Object* a, const Object* b) {
  return a == b || (!IsAlive(a) && !IsAlive(b));
}

}  // namespace engine
