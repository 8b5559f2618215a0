#pragma once

#include <array>
#include <cstddef>
#include <lua.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "luabind/Args.h"
#include "luabind/Guarded.h"
#include "luabind/Objects.h"
#include "luabind/ScriptCallbackRef.h"
#include "luabind/ScriptVectors.h"

// Bound functions generated from C++ signatures: `luabind::Fn<&F>` is a guarded lua_CFunction
// that reads F's parameters from the script arguments, calls F and pushes its result.
// F is a free function or a member function (then the object is argument 1, as in `obj:F(...)`).
//
//   Vector3 Scaled(Transform& t, float x, float y, float z);
//   luabind::Class<Transform>(L, "Transform", "Component", ctx)
//       .Method("Scaled", luabind::Fn<&Scaled>);
//
// Parameters: arithmetic types and bool; std::string, std::string_view, const char* (null for
// values that are not strings); engine::Vector2/3/4 (by value or const&, fields x, y, z, w);
// engine::Color (fields r, g, b, a);
// `T&` (a required object of a bound class; `const T&` for one only read) and `T*` (nil and
// destroyed objects give null);
// std::shared_ptr<ScriptCallbackRef> (a function, else null); std::vector<engine::Vector3> (an
// array of vectors); lua_State* (the state itself, takes no argument). Other layers add their
// own types by specialising `luabind::Arg`.
// Results: void, arithmetic, strings, vectors, Color, Rect, objects (`T*`, `T&`, std::shared_ptr<T>),
// std::vector<std::string> (an array), std::optional<R> (nil when empty), OrNothing<R> (no
// value when empty), std::tuple<R...> (several results).
namespace luabind {

// How one parameter type is read: `kSlots` arguments used, `Read` (may throw ScriptError) gives a
// holder that lives for the call, `Get` the value passed on.
template <class T, class Enable = void>
struct Arg;

template <class T>
struct Arg<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
  static constexpr int kSlots = 1;
  using Holder = T;
  static T Read(lua_State* L, int index) {
    if constexpr (std::is_same_v<T, bool>) {
      return ReadBoolean(L, index);
    } else if constexpr (std::is_floating_point_v<T>) {
      return static_cast<T>(lua_tonumber(L, index));
    } else {
      return ReadInteger<T>(L, index);
    }
  }
  static T Get(T value) { return value; }
};

template <>
struct Arg<const char*> {
  static constexpr int kSlots = 1;
  using Holder = const char*;
  static const char* Read(lua_State* L, int index) { return lua_tostring(L, index); }
  static const char* Get(const char* value) { return value; }
};

template <>
struct Arg<std::string_view> {
  static constexpr int kSlots = 1;
  using Holder = std::string_view;
  static std::string_view Read(lua_State* L, int index) {
    std::size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text != nullptr ? std::string_view(text, length) : std::string_view();
  }
  static std::string_view Get(std::string_view value) { return value; }
};

template <>
struct Arg<std::string> {
  static constexpr int kSlots = 1;
  using Holder = std::string;
  static std::string Read(lua_State* L, int index) {
    return std::string(Arg<std::string_view>::Read(L, index));
  }
  static std::string& Get(std::string& value) { return value; }
};
template <>
struct Arg<const std::string&> : Arg<std::string> {};

template <>
struct Arg<engine::Vector2> {
  static constexpr int kSlots = 1;
  using Holder = engine::Vector2;
  static engine::Vector2 Read(lua_State* L, int index) { return ReadVector2(L, index); }
  static const engine::Vector2& Get(const engine::Vector2& v) { return v; }
};
template <>
struct Arg<engine::Vector3> {
  static constexpr int kSlots = 1;
  using Holder = engine::Vector3;
  static engine::Vector3 Read(lua_State* L, int index) { return ReadVector3(L, index); }
  static const engine::Vector3& Get(const engine::Vector3& v) { return v; }
};
template <>
struct Arg<engine::Vector4> {
  static constexpr int kSlots = 1;
  using Holder = engine::Vector4;
  static engine::Vector4 Read(lua_State* L, int index) { return ReadVector4(L, index); }
  static const engine::Vector4& Get(const engine::Vector4& v) { return v; }
};
template <>
struct Arg<engine::Color> {
  static constexpr int kSlots = 1;
  using Holder = engine::Color;
  static engine::Color Read(lua_State* L, int index) { return ReadColor(L, index); }
  static const engine::Color& Get(const engine::Color& c) { return c; }
};
template <>
struct Arg<const engine::Color&> : Arg<engine::Color> {};
template <>
struct Arg<const engine::Vector2&> : Arg<engine::Vector2> {};
template <>
struct Arg<const engine::Vector3&> : Arg<engine::Vector3> {};
template <>
struct Arg<const engine::Vector4&> : Arg<engine::Vector4> {};

// An array of 3-vectors, read as t[1] .. t[#t]; a value that is not a table gives none.
template <>
struct Arg<std::vector<engine::Vector3>> {
  static constexpr int kSlots = 1;
  using Holder = std::vector<engine::Vector3>;
  static Holder Read(lua_State* L, int index);
  static Holder& Get(Holder& v) { return v; }
};
template <>
struct Arg<const std::vector<engine::Vector3>&> : Arg<std::vector<engine::Vector3>> {};
// An array of texts, read as t[1] .. t[#t] with lua_tostring (entries that are no text or number
// are left out); a value that is not a table gives none.
template <>
struct Arg<std::vector<std::string>> {
  static constexpr int kSlots = 1;
  using Holder = std::vector<std::string>;
  static Holder Read(lua_State* L, int index);
  static Holder& Get(Holder& v) { return v; }
};

template <>
struct Arg<std::shared_ptr<ScriptCallbackRef>> {
  static constexpr int kSlots = 1;
  using Holder = std::shared_ptr<ScriptCallbackRef>;
  static Holder Read(lua_State* L, int index) { return ScriptCallbackRef::FromFunction(L, index); }
  static Holder& Get(Holder& v) { return v; }
};

template <>
struct Arg<lua_State*> {
  static constexpr int kSlots = 0;
  using Holder = lua_State*;
  static lua_State* Read(lua_State* L, int) { return L; }
  static lua_State* Get(lua_State* L) { return L; }
};

// Objects are held for the whole call, so a script that detaches them meanwhile frees nothing.
template <class T>
struct ObjectHolder {
  std::shared_ptr<void> keep;
  T* object = nullptr;
};

template <class T>
struct Arg<T&> {
  static constexpr int kSlots = 1;
  using Object = std::remove_const_t<T>;
  using Holder = ObjectHolder<Object>;
  static Holder Read(lua_State* L, int index) {
    Holder holder;
    holder.object = &CheckObjectAs<Object>(L, index, &holder.keep);
    return holder;
  }
  static T& Get(Holder& holder) { return *holder.object; }
};

// A const object is only read: it is not held for the call (reading runs no script code).
template <class T>
struct Arg<const T&> {
  static constexpr int kSlots = 1;
  using Holder = const T*;
  static Holder Read(lua_State* L, int index) { return &CheckObjectAs<T>(L, index); }
  static const T& Get(Holder object) { return *object; }
};

template <class T>
struct Arg<T*> {
  static constexpr int kSlots = 1;
  using Object = std::remove_const_t<T>;
  using Holder = ObjectHolder<Object>;
  static Holder Read(lua_State* L, int index) {
    Holder holder;
    holder.object = ReadObjectAs<Object>(L, index, &holder.keep);
    return holder;
  }
  static T* Get(Holder& holder) { return holder.object; }
};

// How one result type is pushed; `Push` returns the number of values pushed.
template <class R, class Enable = void>
struct Ret;

template <class R>
struct Ret<R, std::enable_if_t<std::is_arithmetic_v<R>>> {
  static int Push(lua_State* L, R value) {
    if constexpr (std::is_same_v<R, bool>) {
      lua_pushboolean(L, value);
    } else {
      lua_pushnumber(L, static_cast<lua_Number>(value));
    }
    return 1;
  }
};
template <>
struct Ret<std::string> {
  static int Push(lua_State* L, const std::string& s) {
    lua_pushlstring(L, s.data(), s.size());
    return 1;
  }
};
template <>
struct Ret<std::string_view> {
  static int Push(lua_State* L, std::string_view s) {
    lua_pushlstring(L, s.data(), s.size());
    return 1;
  }
};
template <>
struct Ret<const char*> {
  static int Push(lua_State* L, const char* s) {
    lua_pushstring(L, s != nullptr ? s : "");
    return 1;
  }
};
template <>
struct Ret<engine::Vector2> {
  static int Push(lua_State* L, engine::Vector2 v) {
    PushVector2(L, v);
    return 1;
  }
};
template <>
struct Ret<engine::Vector3> {
  static int Push(lua_State* L, engine::Vector3 v) {
    PushVector3(L, v);
    return 1;
  }
};
template <>
struct Ret<engine::Vector4> {
  static int Push(lua_State* L, engine::Vector4 v) {
    PushVector4(L, v);
    return 1;
  }
};
template <>
struct Ret<engine::Color> {
  static int Push(lua_State* L, const engine::Color& c) {
    PushColor(L, c);
    return 1;
  }
};
template <>
struct Ret<engine::Rect> {
  static int Push(lua_State* L, const engine::Rect& r) {
    PushRect(L, r);
    return 1;
  }
};
template <class T>
struct Ret<T*, std::enable_if_t<std::is_class_v<T>>> {
  static int Push(lua_State* L, T* object) {
    PushObject(L, const_cast<std::remove_const_t<T>*>(object));
    return 1;
  }
};
template <class T>
struct Ret<std::shared_ptr<T>> {
  static int Push(lua_State* L, std::shared_ptr<T> object) {
    PushObject(L, std::move(object));
    return 1;
  }
};
template <>
struct Ret<std::vector<std::string>> {
  static int Push(lua_State* L, const std::vector<std::string>& items);
};
// An array of host objects; absent ones are left out (a nil would end a Lua array).
template <class T>
struct Ret<std::vector<T*>, std::enable_if_t<std::is_class_v<T>>> {
  static int Push(lua_State* L, const std::vector<T*>& objects) {
    lua_createtable(L, static_cast<int>(objects.size()), 0);
    int n = 0;
    for (T* object : objects) {
      if (!engine::IsAlive(object)) continue;
      PushObject(L, object);
      lua_rawseti(L, -2, ++n);
    }
    return 1;
  }
};
template <class R>
struct Ret<std::optional<R>> {
  static int Push(lua_State* L, const std::optional<R>& value) {
    if (!value) {
      lua_pushnil(L);
      return 1;
    }
    return Ret<R>::Push(L, *value);
  }
};
// A result that is no value at all when empty (`select('#', f())` is 0), where an empty
// std::optional gives one nil.
template <class R>
struct OrNothing {
  std::optional<R> value;
};
template <class R>
struct Ret<OrNothing<R>> {
  static int Push(lua_State* L, const OrNothing<R>& result) {
    return result.value ? Ret<R>::Push(L, *result.value) : 0;
  }
};
template <class... R>
struct Ret<std::tuple<R...>> {
  static int Push(lua_State* L, const std::tuple<R...>& values) {
    return std::apply(
        [L](const R&... v) {
          int pushed = 0;
          ((pushed += Ret<std::remove_cvref_t<R>>::Push(L, v)), ...);  // left to right
          return pushed;
        },
        values);
  }
};

namespace detail {

template <class... A>
constexpr std::array<int, sizeof...(A)> ArgIndices() {
  std::array<int, sizeof...(A)> indices{};
  int next = 1;
  std::size_t i = 0;
  ((indices[i++] = next, next += Arg<A>::kSlots), ...);
  (void)next;  // unused when there are no arguments
  return indices;
}

template <class R>
int PushResult(lua_State* L, R&& result) {
  using Plain = std::remove_cvref_t<R>;
  if constexpr (std::is_lvalue_reference_v<R> && std::is_class_v<Plain> &&
                std::is_base_of_v<engine::Object, Plain>) {
    return Ret<Plain*>::Push(L, &result);
  } else {
    return Ret<Plain>::Push(L, std::forward<R>(result));
  }
}

template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R (*)(A...)> {
  using Result = R;
  using Params = std::tuple<A...>;
  template <auto F, class... X>
  static decltype(auto) Invoke(X&&... x) {
    return F(std::forward<X>(x)...);
  }
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> {
  using Result = R;
  using Params = std::tuple<C&, A...>;
  template <auto F, class Self, class... X>
  static decltype(auto) Invoke(Self& self, X&&... x) {
    return (self.*F)(std::forward<X>(x)...);
  }
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> {
  using Result = R;
  using Params = std::tuple<const C&, A...>;
  template <auto F, class Self, class... X>
  static decltype(auto) Invoke(const Self& self, X&&... x) {
    return (self.*F)(std::forward<X>(x)...);
  }
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...) const> {};

template <auto F, class S, class... A, std::size_t... I>
int CallWith(lua_State* L, std::tuple<A...>*, std::index_sequence<I...>) {
  [[maybe_unused]] static constexpr std::array<int, sizeof...(A)> kIndex = ArgIndices<A...>();
  // Braced initialisation reads the arguments left to right.
  [[maybe_unused]] std::tuple<typename Arg<A>::Holder...> held{Arg<A>::Read(L, kIndex[I])...};
  using R = typename S::Result;
  if constexpr (std::is_void_v<R>) {
    S::template Invoke<F>(Arg<A>::Get(std::get<I>(held))...);
    return 0;
  } else {
    return PushResult<R>(L, S::template Invoke<F>(Arg<A>::Get(std::get<I>(held))...));
  }
}

template <auto F>
int Call(lua_State* L) {
  using S = Signature<decltype(F)>;
  using Params = typename S::Params;
  return CallWith<F, S>(L, static_cast<Params*>(nullptr),
                        std::make_index_sequence<std::tuple_size_v<Params>>());
}

template <class M>
struct MemberOf;
template <class T, class F>
struct MemberOf<F T::*> {
  using Object = T;
  using Field = F;
};

template <auto Member>
int GetField(lua_State* L) {
  using M = MemberOf<decltype(Member)>;
  // A plain read runs no script code: no need to hold the object.
  const auto& object = CheckObjectAs<typename M::Object>(L, 1);
  return Ret<typename M::Field>::Push(L, object.*Member);
}

template <auto Member>
int SetField(lua_State* L) {
  using M = MemberOf<decltype(Member)>;
  std::shared_ptr<void> keep;
  auto& object = CheckObjectAs<typename M::Object>(L, 1, &keep);
  auto value = Arg<typename M::Field>::Read(L, 2);
  object.*Member = Arg<typename M::Field>::Get(value);
  return 0;
}

}  // namespace detail

template <auto F>
constexpr lua_CFunction Fn = &Guarded<&detail::Call<F>>;

// Accessors of a data member `&T::field`.
template <auto Member>
constexpr lua_CFunction Getter = &Guarded<&detail::GetField<Member>>;
template <auto Member>
constexpr lua_CFunction Setter = &Guarded<&detail::SetField<Member>>;

}  // namespace luabind
