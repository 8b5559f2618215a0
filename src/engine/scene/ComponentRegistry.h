#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/CopyMap.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Component types by name: a factory, the fields templates and scenes may configure, and the
// copier that gives a copy of a component the same settings (Object.Instantiate of any object).
// A copy takes the configurable fields and the members named with Copy; caches, callbacks set
// at run time and lifecycle state are not copied.
class ComponentRegistry {
 public:
  // Sets one field from a JSON value; returns an error text, empty on success.
  using FieldSetter = std::function<std::string(Component&, const nlohmann::json&)>;
  // Copies one setting from the first component to the second (of the same type).
  using FieldCopier = std::function<void(const Component&, Component&, const CopyMap&)>;
  // A field holding references to objects (or to components of them) that templates and scenes
  // name by a path from the owner's object: "." is the object itself, ".." its parent, other
  // steps are child names ("Items/Row", "../Title"). A list field takes an array of paths.
  struct LinkField {
    bool list = false;
    std::function<void(Component&)> clear;
    // Sets (or, for a list, adds) the reference to `target`; an error text, empty on success.
    std::function<std::string(Component&, GameObject& target)> add;
  };
  // A link configured while its tree is being built, set once the whole tree exists.
  struct PendingLink {
    Ref<Component> owner;
    const LinkField* link = nullptr;
    std::string field;
    std::string path;
  };
  using PendingLinks = std::vector<PendingLink>;
  struct Type {
    std::string name;
    std::function<std::shared_ptr<Component>()> create;
    std::map<std::string, FieldSetter, std::less<>> fields;
    std::map<std::string, LinkField, std::less<>> links;
    std::vector<FieldCopier> copiers;

    // Copies the settings of `from` to `to` (both of this type).
    void CopySettings(const Component& from, Component& to, const CopyMap& map) const {
      for (const auto& copy : copiers) copy(from, to, map);
    }
  };

  // A field with its own JSON setter and the copier of what it sets (helpers such as uikit::Enum
  // build these).
  template <class T>
  struct FieldSpec {
    std::function<std::string(T&, const nlohmann::json&)> set;
    std::function<void(const T&, T&, const CopyMap&)> copy;
  };
  // The copier of a data member (of T or of a base of T).
  template <class T, class F, class B>
  static std::function<void(const T&, T&, const CopyMap&)> MemberCopier(F B::*member) {
    return [member](const T& from, T& to, const CopyMap& map) {
      static_cast<B&>(to).*member = CopiedValue(static_cast<const B&>(from).*member, map);
    };
  }

  template <class T>
  class Builder {
   public:
    explicit Builder(Type& type) : type_(type) {}
    // A field bound to a data member (of T or of a base of T), converted from JSON.
    template <class F, class B>
      requires std::is_base_of_v<B, T>
    Builder& Field(const std::string& name, F B::*member) {
      Copy(member);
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
    // A field with its own setter (what it sets is copied only when named with Copy).
    Builder& Field(const std::string& name, std::function<std::string(T&, const nlohmann::json&)> set) {
      type_.fields[name] = [set](Component& c, const nlohmann::json& v) {
        return set(static_cast<T&>(c), v);
      };
      return *this;
    }
    Builder& Field(const std::string& name, FieldSpec<T> spec) {
      Field(name, std::move(spec.set));
      return Copy(std::move(spec.copy));
    }
    // A member a copy takes, configurable or not.
    template <class F, class B>
      requires std::is_base_of_v<B, T>
    Builder& Copy(F B::*member) {
      return Copy(MemberCopier<T>(member));
    }
    // A setting a copy takes through its getter and setter.
    template <class G, class B, class Arg>
      requires std::is_base_of_v<B, T>
    Builder& Copy(G (B::*get)() const, void (B::*set)(Arg)) {
      return Copy([get, set](const T& from, T& to, const CopyMap&) {
        (static_cast<B&>(to).*set)((static_cast<const B&>(from).*get)());
      });
    }
    // A link field (see LinkField) for a reference to an object or to a component of it, or
    // for a list of them.
    template <class F, class B>
      requires std::is_base_of_v<B, T>
    Builder& Link(const std::string& name, Ref<F> B::*member) {
      Copy(member);
      type_.links[name] = LinkField{
          false, [member](Component& c) { Member(c, member).reset(); },
          [member](Component& c, GameObject& target) -> std::string {
            F* found = Target<F>(target);
            if (found == nullptr) return MissingComponent<F>();
            Member(c, member) = Ref<F>(found);
            return {};
          }};
      return *this;
    }
    template <class F, class B>
      requires std::is_base_of_v<B, T>
    Builder& Link(const std::string& name, std::vector<Ref<F>> B::*member) {
      Copy(member);
      type_.links[name] = LinkField{
          true, [member](Component& c) { Member(c, member).clear(); },
          [member](Component& c, GameObject& target) -> std::string {
            F* found = Target<F>(target);
            if (found == nullptr) return MissingComponent<F>();
            Member(c, member).emplace_back(found);
            return {};
          }};
      return *this;
    }
    Builder& Copy(std::function<void(const T&, T&, const CopyMap&)> copy) {
      type_.copiers.push_back([copy](const Component& from, Component& to, const CopyMap& map) {
        copy(static_cast<const T&>(from), static_cast<T&>(to), map);
      });
      return *this;
    }

   private:
    template <class F, class B>
    static F& Member(Component& c, F B::*member) {
      return static_cast<B&>(static_cast<T&>(c)).*member;
    }
    template <class F>
    static F* Target(GameObject& target) {
      if constexpr (std::is_same_v<F, GameObject>)
        return &target;
      else
        return target.GetComponent<F>();
    }
    template <class F>
    static std::string MissingComponent() {
      if constexpr (requires { F::kTypeName; })
        return "the object has no " + std::string(F::kTypeName);
      else
        return "the object has no such component";
    }

    Type& type_;
  };

  template <class T>
  Builder<T> Register() {
    ++generation_;
    Type& type = types_[std::string(T::kTypeName)];
    type.name = std::string(T::kTypeName);
    type.create = [] { return std::make_shared<T>(); };
    return Builder<T>(type);
  }

  const Type* Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
  }

  // Applies configured fields; unknown fields and bad values are logged and skipped. Link fields
  // are added to `pending` when given (a tree being built), else set at once.
  void Configure(Component& component, const nlohmann::json& fields,
                 PendingLinks* pending = nullptr) const;
  // Sets the links configured while a tree was built; paths that lead nowhere are logged.
  static void ResolveLinks(const PendingLinks& pending);
  // Configures one link field (as Configure does for the links among its fields).
  static void ConfigureLink(Component& component, const LinkField& link, const std::string& field,
                            const nlohmann::json& value, PendingLinks* pending);

  // Changes whenever a type is registered, so that lookups made earlier can be kept alongside.
  std::uint64_t generation() const { return generation_; }

 private:
  std::map<std::string, Type, std::less<>> types_;
  std::uint64_t generation_ = 0;
};

}  // namespace engine
