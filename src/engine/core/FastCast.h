#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

namespace engine {

// dynamic_cast<T*>(p) remembered per dynamic type: the first object of a type pays for the
// cast, later ones find the answer (not a T, or the offset of its T part) in a small table of
// the thread. The plain cast walks the class graph and compares type names, which adds up in
// loops that look for one kind of component on many objects every frame. `From` must occur
// once in the classes it is cast from (no repeated non-virtual base), as engine objects do.
template <class T, class From>
T* FastCast(From* p) {
  if (p == nullptr) return nullptr;
  constexpr std::ptrdiff_t kNotT = std::numeric_limits<std::ptrdiff_t>::min();
  struct Entry {
    const std::type_info* type;
    std::ptrdiff_t offset;
  };
  thread_local std::array<Entry, 16> known{};
  thread_local std::size_t count = 0;
  const std::type_info* type = &typeid(*p);
  auto* bytes = reinterpret_cast<unsigned char*>(const_cast<std::remove_cv_t<From>*>(p));
  for (std::size_t i = 0; i < count; ++i) {
    if (known[i].type != type) continue;
    if (known[i].offset == kNotT) return nullptr;
    return reinterpret_cast<T*>(bytes + known[i].offset);
  }
  T* cast = dynamic_cast<T*>(p);
  if (count < known.size()) {
    const std::ptrdiff_t offset =
        cast == nullptr
            ? kNotT
            : reinterpret_cast<const unsigned char*>(cast) - static_cast<const unsigned char*>(bytes);
    known[count++] = {type, offset};
  }
  return cast;
}

}  // namespace engine
