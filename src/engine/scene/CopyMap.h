#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// Source objects of a copied tree and their copies, so that references from one object of the
// tree to another lead to the copy's counterpart; references out of the tree stay as they are.
class CopyMap {
 public:
  void Add(const Object& from, Object& to) { copies_[&from] = &to; }
  Object* Find(const Object* from) const {
    const auto it = copies_.find(from);
    return it == copies_.end() ? nullptr : it->second;
  }

  template <class T>
  Ref<T> Remap(const Ref<T>& ref) const {
    T* target = ref.get();
    if (target == nullptr) return ref;
    T* copy = dynamic_cast<T*>(Find(target));
    return copy != nullptr ? Ref<T>(copy) : ref;
  }

 private:
  std::unordered_map<const Object*, Object*> copies_;
};

// The value a copied field takes: the same value, or for a reference into the copied tree the
// copy's counterpart. Types holding references add an overload beside them (found by argument-
// dependent lookup).
template <class V>
V CopiedValue(const V& value, const CopyMap& /*map*/) {
  return value;
}
template <class T>
Ref<T> CopiedValue(const Ref<T>& ref, const CopyMap& map) {
  return map.Remap(ref);
}
template <class T>
std::vector<Ref<T>> CopiedValue(const std::vector<Ref<T>>& refs, const CopyMap& map) {
  std::vector<Ref<T>> out;
  out.reserve(refs.size());
  for (const auto& ref : refs) out.push_back(map.Remap(ref));
  return out;
}

}  // namespace engine
