#include "luabind/ObjectRegistry.h"

#include <utility>

namespace luabind {

ObjectRegistry::~ObjectRegistry() { Clear(); }

void ObjectRegistry::Add(const void* userdata, Entry entry) {
  entries_.insert_or_assign(Key(userdata), std::move(entry));
}

bool ObjectRegistry::Remove(const void* userdata) {
  const auto it = entries_.find(Key(userdata));
  if (it == entries_.end()) return false;
  // The object may go with its entry; its destructor runs once the map is consistent again.
  Entry gone = std::move(it->second);
  entries_.erase(it);
  return true;
}

void ObjectRegistry::Clear() {
  auto gone = std::move(entries_);
  entries_.clear();
}

}  // namespace luabind
