#include "luabind/ClassInfo.h"

#include <typeindex>
#include <unordered_map>

namespace luabind {
namespace {

std::unordered_map<std::type_index, const ClassInfo*>& RuntimeClasses() {
  static std::unordered_map<std::type_index, const ClassInfo*> classes;
  return classes;
}

}  // namespace

void RecordRuntimeClass(const std::type_info& type, const ClassInfo& info) {
  RuntimeClasses()[std::type_index(type)] = &info;
}

const ClassInfo* RuntimeClassOf(const std::type_info& type) {
  const auto& classes = RuntimeClasses();
  const auto it = classes.find(std::type_index(type));
  return it == classes.end() ? nullptr : it->second;
}

}  // namespace luabind
