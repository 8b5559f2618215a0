#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Component;

// Component types by name: a factory and the fields templates and scenes may configure.
class ComponentRegistry {
 public:
  // Sets one field from a JSON value; returns an error text, empty on success.
  using FieldSetter = std::function<std::string(Component&, const nlohmann::json&)>;
  struct Type {
    std::string name;
    std::function<std::shared_ptr<Component>()> create;
    std::map<std::string, FieldSetter, std::less<>> fields;
  };

  template <class T>
  class Builder {
   public:
    explicit Builder(Type& type) : type_(type) {}
    // A field bound to a data member (of T or of a base of T), converted from JSON.
    template <class F, class B>
      requires std::is_base_of_v<B, T>
    Builder& Field(const std::string& name, F B::*member) {
      type_.fields[name] = [member](Component& c, const nlohmann::json& v) -> std::string {
        try {
          static_cast<B&>(static_cast<T&>(c)).*member = v.get<F>();
          return {};
        } catch (const std::exception& e) {
          return e.what();
        }
      };
      return *this;
    }
    // A field set through a member function (taking the value or a const reference to it).
    template <class B, class Arg>
    Builder& Field(const std::string& name, void (B::*set)(Arg)) {
      type_.fields[name] = [set](Component& c, const nlohmann::json& v) -> std::string {
        try {
          (static_cast<B&>(static_cast<T&>(c)).*set)(v.get<std::decay_t<Arg>>());
          return {};
        } catch (const std::exception& e) {
          return e.what();
        }
      };
      return *this;
    }
    // A field with its own setter.
    Builder& Field(const std::string& name, std::function<std::string(T&, const nlohmann::json&)> set) {
      type_.fields[name] = [set](Component& c, const nlohmann::json& v) {
        return set(static_cast<T&>(c), v);
      };
      return *this;
    }

   private:
    Type& type_;
  };

  template <class T>
  Builder<T> Register() {
    Type& type = types_[std::string(T::kTypeName)];
    type.name = std::string(T::kTypeName);
    type.create = [] { return std::make_shared<T>(); };
    return Builder<T>(type);
  }

  const Type* Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
  }

  // Applies configured fields; unknown fields and bad values are logged and skipped.
  void Configure(Component& component, const nlohmann::json& fields) const;

 private:
  std::map<std::string, Type, std::less<>> types_;
};

}  // namespace engine
