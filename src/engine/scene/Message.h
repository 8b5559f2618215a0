#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

// What a message by method name carries (GameObject::SendMessage): the platform bridges pass one
// text (a JSON reply); scene setups also pass objects, numbers, flags and screen positions.
using MessageValue = std::variant<std::string, double, bool, Vector2, Ref<GameObject>>;
using MessageArgs = std::vector<MessageValue>;

// Argument `i` as a T, or null when it is absent or of another kind.
template <class T>
const T* MessageArg(const MessageArgs& args, std::size_t i) {
  return i < args.size() ? std::get_if<T>(&args[i]) : nullptr;
}

}  // namespace engine
