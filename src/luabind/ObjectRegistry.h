#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {
class Object;
}

namespace luabind {

struct ClassInfo;

// The host objects that script values stand for: userdata address -> the object, held by shared
// ownership so it lives while scripts can reach it. One per state; an entry goes when its userdata
// is collected or when it is detached. Main thread only.
class ObjectRegistry {
 public:
  struct Entry {
    std::shared_ptr<void> hold;        // the object
    engine::Object* object = nullptr;  // the same object, for engine objects (null otherwise)
    const ClassInfo* cls = nullptr;    // the class it was pushed as
  };

  ObjectRegistry() = default;
  ~ObjectRegistry();
  ObjectRegistry(const ObjectRegistry&) = delete;
  ObjectRegistry& operator=(const ObjectRegistry&) = delete;

  void Add(const void* userdata, Entry entry);
  // Null for an address the registry does not know.
  const Entry* Find(const void* userdata) const {
    const auto it = entries_.find(Key(userdata));
    return it == entries_.end() ? nullptr : &it->second;
  }
  // False when there was no entry.
  bool Remove(const void* userdata);
  std::size_t Count() const { return entries_.size(); }
  void Clear();

 private:
  static std::uint64_t Key(const void* userdata) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(userdata));
  }

  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace luabind
