#pragma once

#include <string>
#include <typeinfo>

namespace engine {
class Object;
}

namespace luabind {

// What the binding layer keeps of one bound C++ class, process-wide: its script name (the name of
// the global holding its metatable) and its script base. The class's script tables live in each
// state.
struct ClassInfo {
  std::string name;  // empty until the class is registered
  std::string base;
  // For engine classes: whether an object is one of this class (or of a subclass).
  bool (*holds)(const engine::Object&) = nullptr;
};

// The one ClassInfo of `T`.
template <class T>
ClassInfo& ClassOf() {
  static ClassInfo info;
  return info;
}

// Bound engine classes by C++ runtime type, so an object is pushed as its own runtime class.
void RecordRuntimeClass(const std::type_info& type, const ClassInfo& info);
// The class of the object's runtime type when that is bound, else of its nearest bound base (the
// bound class deepest in the script hierarchy that holds it); null when none holds it.
const ClassInfo* RuntimeClassOf(const engine::Object& object);

}  // namespace luabind
