#pragma once

#include <string>
#include <typeinfo>

namespace luabind {

// What the binding layer keeps of one bound C++ class, process-wide: its script name (the name of
// the global holding its metatable). The class's script tables live in each state.
struct ClassInfo {
  std::string name;  // empty until the class is registered
};

// The one ClassInfo of `T`.
template <class T>
ClassInfo& ClassOf() {
  static ClassInfo info;
  return info;
}

// Bound engine classes by C++ runtime type, so an object is pushed as its own runtime class.
void RecordRuntimeClass(const std::type_info& type, const ClassInfo& info);
// Null when that type is not bound.
const ClassInfo* RuntimeClassOf(const std::type_info& type);

}  // namespace luabind
