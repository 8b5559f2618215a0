#pragma once

#include <lua.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "luabind/Bind.h"
#include "luabind/ClassBuilder.h"
#include "luabind/ClassInfo.h"

namespace luabind {

// Declares the script class of the C++ class `T` in one state (see ClassBuilder):
//
//   luabind::Class<CommonUserData>(L, "CommonUserData", "Component", context)
//       .Field<&CommonUserData::strValue>("strValue")
//       .Method("Reset", luabind::Fn<&Reset>)
//       .Static("Count", luabind::Fn<&Count>);
//
// Objects of `T` (and, for engine objects, of unbound subclasses) are pushed as this class.
template <class T>
class Class {
 public:
  Class(lua_State* L, std::string_view name, std::string_view base = {}, void* context = nullptr)
      : builder_(L, Named(name, base), std::string(base), context) {}

  Class& Static(const char* name, lua_CFunction function) {
    builder_.Function(name, function);
    return *this;
  }
  Class& Method(const char* name, lua_CFunction function) {
    builder_.Function(name, function);
    return *this;
  }
  Class& Property(const char* name, lua_CFunction get, lua_CFunction set = nullptr) {
    builder_.Property(name, get, set);
    return *this;
  }
  Class& StaticProperty(const char* name, lua_CFunction get, lua_CFunction set = nullptr) {
    builder_.StaticProperty(name, get, set);
    return *this;
  }
  // A data member, readable and writable.
  template <auto Member>
  Class& Field(const char* name) {
    return Property(name, Getter<Member>, Setter<Member>);
  }
  template <auto Member>
  Class& ReadOnlyField(const char* name) {
    return Property(name, Getter<Member>);
  }

 private:
  static std::string Named(std::string_view name, std::string_view base) {
    ClassInfo& info = ClassOf<T>();
    info.name = std::string(name);
    if (!base.empty()) info.base = std::string(base);
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      info.holds = [](const engine::Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
      RecordRuntimeClass(typeid(T), info);
    }
    return std::string(name);
  }

  ClassBuilder builder_;
};

}  // namespace luabind
