#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/GameObject.h"
#include "uikit/UIInput.h"

namespace script {

// One extra argument of a handler message: a boolean, a number, a text, a 2-vector (pixels), a
// scene object, or a text input.
using UIMsgArg = std::variant<bool, float, std::string, engine::Vector2,
                              engine::Ref<engine::GameObject>, engine::Ref<uikit::UIInput>>;

// Where a GUIMsgHandler's messages go: the script side, which calls the handler table's
// function for the key ("<key>Obj" with the sender object, else "<key>" with the sender's name)
// with the script instance first and the extras after. The sink lives as long as the table is
// bound; destroying it releases what it holds.
class UIMsgSink {
 public:
  virtual ~UIMsgSink() = default;
  // Whether the handler table has an "onUpdate" function.
  virtual bool wantsUpdate() const = 0;
  virtual void Call(std::string_view key, engine::GameObject& sender,
                    std::span<const UIMsgArg> extras) = 0;
};

}  // namespace script
